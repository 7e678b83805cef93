/*
 * Registers the 26 swinging doors and adds the two behaviours that differ from the shared one.
 * Each registration goes through SwingingDoor::describe, which reads the class's own kRow and
 * isClose; turning, sounds and collider handling stay in SwingingLeaf, which calls the overrides
 * below at set-up and before opening.
 */
#include "game/furniture/SwingingDoors.h"

HEX_DESCRIBE(Porte1) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(Porte2) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteArmoirGrande1Droit) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteArmoirGrande1Gauche) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteBloodAndLit) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteBoiteEctrique) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteElectrice) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PortePrison) {
    furniture::SwingingDoor::describe(c);
    c.field("isOn", &PortePrison::isOn);
}

HEX_DESCRIBE(PortePtiteChambreCamera) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(ptitPorteblooddroit) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(ptitPortebloodGauche) {
    furniture::SwingingDoor::describe(c);
}
// kRow names the collider field "boxcolider" here, so describe registers it under that spelling.
HEX_DESCRIBE(PorteTeroireDroit1) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteTeroireGauche1) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(BebKzenaBizzart) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteBalcon) {
    furniture::SwingingDoor::describe(c);
    c.field("lesCadna", &PorteBalcon::lesCadna).required();
}

HEX_DESCRIBE(PorteBitNoum) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteBloodBizart) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteCuisine) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteDirectLavabo) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteDroitLavabo) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteGhacheLavabo) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteTeroireBitNoumDroit) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteTeroireBitNoumGauche) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PorteToilette) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(PtitArmoireMini) {
    furniture::SwingingDoor::describe(c);
}
HEX_DESCRIBE(DoorGargeMetaliqueScript) {
    furniture::SwingingDoor::describe(c);
}

// Start calls this last. The base call sets isClose to true, without which the first OpenDoor
// might not act; isOn then starts false whatever value its field held.
void PortePrison::atSetUp() {
    SwingingDoor::atSetUp();
    isOn = false;
}

// OpenDoor asks this before it clears isClose, so a refusal leaves the door closed and silent, and
// a later call asks again.
bool PorteBalcon::mayOpen() {
    if (!lesCadna.wasSet()) reportMissing("lesCadna");
    return LesCadna::isOpen(lesCadna);
}

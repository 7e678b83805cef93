#pragma once
// The layout of the thirteen scattered items: at the start of the house one of four prepared layouts is
// drawn and every item is put at its place in it (positions only). A layout left empty leaves the items
// where the scene put them. It writes the layout's number ("1" to "4") to the log.
#include <vector>

#include "engine/core/world.h"

class testttt : public hex::Behaviour {
    HEX_CLASS(testttt)
  public:
    static constexpr int kItems = 13;

    std::vector<hex::Ref<hex::SceneObject>> keys; // the thirteen items
    std::vector<hex::Ref<hex::Transform>> TransormKeysNem1, TransormKeysNem2, TransormKeysNem3,
        TransormKeysNem4;

    void Start() override;

  private:
    void Propostion1();
    void Propostion2();
    void Propostion3();
    void Propostion4();
    void apply(const char* number, const std::vector<hex::Ref<hex::Transform>>& places, const char* field);
};

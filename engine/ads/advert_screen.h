#pragma once
// The house advert on screen: the root of the advert template carries it. Its buttons call Close (the
// close button: a show closed before its countdown ends completes as skipped) and Click (the advert
// itself). The service fills the countdown and shows the test badge in test mode.
//
//   "Advert": { "components": [
//       { "class": "Canvas", "sortOrder": 100 },
//       { "class": "AdvertScreen", "countdown": "@./Countdown:Text", "testBadge": "@./Test", "seconds": 5 }
//       ],
//     "children": [ { "name": "Close", "components": [ ..., { "class": "Button", "target": "@.:AdvertScreen",
//                     "operation": "Close" } ] }, ... ] }
#include <string>

#include "engine/core/registry.h"
#include "engine/ui/widgets.h"

namespace hex {

class AdvertScreen : public Component {
    HEX_CLASS(AdvertScreen)
  public:
    float seconds = 5;   // how long the advert runs, real time
    Ref<Text> countdown; // shows the seconds left: countdownPrefix + the number
    std::string countdownPrefix = "Reward in ";
    Ref<SceneObject> testBadge; // shown while the service runs in test mode

    void Close();
    void Click();
};

} // namespace hex

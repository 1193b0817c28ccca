// Where a later version of the save text is brought up to the version this build reads. Each step turns the
// JSON of one `appVersion` into the JSON of the next and names the version it produces; steps run one after
// the other until none starts from the text's version. A text of a version no step leads from is left as
// it is (the version gate then decides).
#pragma once

#include "platform/json/Json.h"

#include <string_view>
#include <vector>

namespace Corvel::save {

class SaveMigration {
public:
    struct Step {
        std::string_view from;
        std::string_view to;
        platform::Json (*migrate)(platform::Json save);  // returns the text of version `to`
    };

    // The steps this build knows. "0.4" is the only version saved so far, so there are none yet; a step is
    // added here together with the line of docs/save-format.md that records the change.
    static const std::vector<Step>& Steps();

    // Runs the steps that apply, in order, and sets `appVersion` to each step's result version.
    static platform::Json ToCurrent(platform::Json save, const std::vector<Step>& steps);
};

}  // namespace Corvel::save

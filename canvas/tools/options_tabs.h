#pragma once
// The pages of the tool bar's options panel and what each holds, in reading order. The window
// builds the pages from this; every control here is declared by the tool that reads it (see
// TControls), so a script's `set` and the window's widgets change the same value.

#include <string_view>
#include <vector>

namespace hw {

struct TOptionsItem {
    enum class Kind {
        Control,  // the control `name` of the controls record, shown by its kind
        Label,    // a caption of its own, translated under `name`
        Command,  // a push button running the command `name`
    };
    Kind kind;
    std::string_view name;
    std::string_view caption;  // English caption: of the label, check box, radio button, button
};

struct TOptionsTab {
    std::string_view name;  // "tabTop_Line"
    std::string_view caption;
    std::vector<TOptionsItem> items;
};

// Home first, then one page per options tab of the tool buttons.
const std::vector<TOptionsTab>& optionsTabs();
// The mandala settings, on the right-hand panel.
const TOptionsTab& mandalaTab();
const TOptionsTab* findOptionsTab(std::string_view name);

}  // namespace hw

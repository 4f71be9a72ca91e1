#pragma once
// The tool bar's latching buttons, in the order the bar shows them: the name, the single key
// that chooses the tool, the options tab shown with it and the caption.

#include <string_view>
#include <vector>

namespace hw {

struct TToolButton {
    std::string_view name;        // "sbLine"
    char32_t key;                 // the character typed to choose it ('L')
    std::string_view optionsTab;  // the tool bar's tab; empty for the Home tab
    std::string_view caption;     // English caption, translated under `name`
    bool emptiesSelection;        // choosing the tool deselects every shape
};

const std::vector<TToolButton>& toolButtons();
// The button of that name; null for none.
const TToolButton* findToolButton(std::string_view name);
// The tool the typed character chooses; null for none. Letters count in either case.
const TToolButton* toolButtonForKey(char32_t typed);

// The Home tab of the tool bar.
inline constexpr std::string_view kHomeTab = "Home";

}  // namespace hw

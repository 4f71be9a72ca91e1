#pragma once
// The tool bar's latching buttons, in the order the bar shows them: the name, the single key
// that chooses the tool, the options tab shown with it and the caption.

#include <string_view>
#include <vector>

namespace hw {

// The tools, in the order of their buttons.
enum class TToolId {
    Select, Dot, Line, Bezier, Circle, Rect, Arc, Text, CenterLine, DistMarks, Dimension, Stitch, Bevel, Offset,
    Trim, Backdrop, Mandala, LeatherSimulator,
};

struct TToolButton {
    TToolId id;
    std::string_view name;        // "sbLine", as scripts and the window know the button
    char32_t key;                 // the character typed to choose it ('L')
    std::string_view optionsTab;  // the tool bar's tab; empty for the Home tab
    std::string_view caption;     // English caption, translated under `name`
    bool emptiesSelection;        // choosing the tool deselects every shape
};

const std::vector<TToolButton>& toolButtons();
const TToolButton& toolButton(TToolId id);
// The button of that name; null for none.
const TToolButton* findToolButton(std::string_view name);
// The tool the typed character chooses; null for none. Letters count in either case.
const TToolButton* toolButtonForKey(char32_t typed);

// The Home tab of the tool bar.
inline constexpr std::string_view kHomeTab = "Home";

}  // namespace hw

#pragma once
// The editor's stitching simulator: its switch and filters, the thread keys, linking holes by
// clicking them in sewing order, and the thread colour.

#include <vector>

namespace hw {

class TEditor;
class THW_Path;

class TStitchSimulator {
public:
    explicit TStitchSimulator(TEditor& editor) : editor_(editor) {}
    TStitchSimulator(const TStitchSimulator&) = delete;
    TStitchSimulator& operator=(const TStitchSimulator&) = delete;

    // Its check boxes and commands.
    void registerCommands();
    // '+' and '-' (the threads' width) and '=' (odd, even or all stitches); true when the key
    // was used.
    bool keyDown(char32_t typed);
    // F6: the simulator on or off.
    void showOrHide();
    // The holes clicked from now on are linked in turn, after the selected one.
    void linkHolesByClicks();
    // A click of that mode: the clicked hole is linked after the last one.
    void linkNextHole(const std::vector<THW_Path*>& hits);
    // The selected holes' thread takes a chosen colour.
    void changeThreadColor();

private:
    TEditor& editor_;
};

}  // namespace hw

#pragma once
// Shapes on the system clipboard, so that a piece copied in one window (or one run of the
// program) pastes in another. The platform holds the bytes; the shapes travel as a project
// file's "shapes" array, irons and all.

#include <optional>
#include <string>

namespace hw {

class TAppSession;

// The platform's clipboard, for the program's own shape data only.
class TSystemClipboard {
public:
    virtual ~TSystemClipboard() = default;
    virtual void setShapes(const std::string& data) = 0;
    // Nothing when the clipboard holds no shapes of this program.
    virtual std::optional<std::string> shapes() const = 0;
};

// Every copy of the editor goes to `clipboard` too; a paste takes shapes from it when another
// window put them there after this one's last copy. `clipboard` outlives the session.
void installSystemClipboard(TAppSession& session, TSystemClipboard& clipboard);

}  // namespace hw

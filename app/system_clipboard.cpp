#include "app/system_clipboard.h"

#include <memory>
#include <new>
#include <utility>

#include "app/app_session.h"
#include "canvas/editor.h"
#include "common/json_file.h"
#include "model/hw_path.h"
#include "stitching/project_file.h"
#include "stitching/shape_json.h"

namespace hw {

void installSystemClipboard(TAppSession& session, TSystemClipboard& clipboard)
{
    TEditor& editor = session.editor();
    // What this window last put there: finding it again means no other window copied since.
    auto written = std::make_shared<std::string>();
    editor.clipboard.onCopyBufferChanged = [&clipboard, written](const std::vector<std::unique_ptr<THW_Path>>& buffer) {
        Json shapes = Json::array();
        for (const auto& s : buffer)
            shapes.push_back(toJson(*s));
        Json root = Json::object();
        root["shapes"] = std::move(shapes);
        *written = toJsonText(root);
        clipboard.setShapes(*written);
    };
    TAppSession* s = &session;
    editor.clipboard.takeForeignClipboard = [&clipboard, written, s]() -> std::optional<std::vector<std::unique_ptr<THW_Path>>> {
        const std::optional<std::string> data = clipboard.shapes();
        if (!data || *data == *written)
            return std::nullopt;
        // Whatever is there is not ours to paste, or more than there is memory for: the window's
        // own buffer stays.
        Result<TProjectContent> content = Failure{};
        try {
            content = readProject(*data, s->projectReadOptions());
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        if (!content || content->shapes.empty())
            return std::nullopt;
        *written = *data;
        return std::move(content->shapes);
    };
}

}  // namespace hw

// The export commands: registered here, carried out by whoever filled the editor's hook.

#include "canvas/editor.h"

namespace hw {

void TEditor::registerExportCommands()
{
    for (const char* name : {"actExportAsSVG", "actExportAsDXF"}) {
        const std::string action = name;
        commands.add(TCommand{action,
                              action,
                              {},
                              [this, action] {
                                  if (exportAsSvgOrDxf)
                                      exportAsSvgOrDxf(action);
                              },
                              [this] { return static_cast<bool>(exportAsSvgOrDxf); },
                              {}});
    }
}

}  // namespace hw

// Draws one line in a fresh document named DATA_FOLDER/bag.hwc, lets the autosave run as it
// would once the user stops working, says "ready" on stdout and waits to be killed.
//
//   hw_edit_then_idle DATA_FOLDER RANDOM_STR

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "model/autosave.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "model/undo_history.h"
#include "tests/model/programs/line_list_file.h"
#include "tests/support/shapes.h"

int main(int argc, char** argv)
{
    using namespace hw;
    if (argc != 3) {
        std::fputs("usage: hw_edit_then_idle DATA_FOLDER RANDOM_STR\n", stderr);
        return 2;
    }
    TDateTime clock = systemNow();
    const TClock now = [&clock] { return clock; };

    TDocumentController doc;
    TUndoHistory history(doc, now);
    history.takeStartingSnapshot();
    TAutoSave autosave(doc, argv[1], argv[2],
                       [&doc](const std::filesystem::path& file) { return test::writeLineList(*doc.PathList, file); },
                       now);

    doc.addShape(test::line({10, 20}, {30.5f, 40.25f}, {.id = doc.newId()}));
    history.commit();

    // The window's timer, once a second, while the user sits back.
    int saves = 0;
    for (int second = 0; second < 10; ++second) {
        clock += std::chrono::seconds(1);
        if (autosave.tick(false, std::filesystem::path(argv[1]) / "bag.hwc") == TAutoSaveOutcome::Saved)
            ++saves;
    }
    if (saves != 1)
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        pause();
}

#pragma once

#include <QMainWindow>

#include "app/app_paths.h"

namespace hw {

// The main window frame; the editor it binds to comes with the headless editor.
class MainWindow : public QMainWindow {
public:
    // `paths`: the per-user folders (already created), --data-dir applied.
    explicit MainWindow(TAppPaths paths = {});

    const TAppPaths& appPaths() const { return paths_; }

private:
    TAppPaths paths_;
};

}  // namespace hw

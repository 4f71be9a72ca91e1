#pragma once

#include <QMainWindow>

namespace hw {

// The main window frame; the editor it binds to comes with the headless editor.
class MainWindow : public QMainWindow {
public:
    MainWindow();
};

}  // namespace hw

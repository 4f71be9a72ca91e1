#pragma once
// pbPallet00 ... pbPallet39: one line type of the palette each, painted as a stroke in its
// colour, thickness and dash; clicks go to the window, which hands them to the editor.

#include <functional>

#include <QWidget>

namespace hw {

class TEditor;

class TPaletteBox final : public QWidget {
public:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 15;

    TPaletteBox(TEditor& editor, int index, QWidget* parent);

    int index() const { return index_; }
    std::function<void(int index, Qt::MouseButton, Qt::KeyboardModifiers)> onPressed;
    std::function<void()> onDoubleClicked;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TEditor& editor_;
    int index_;
};

}  // namespace hw

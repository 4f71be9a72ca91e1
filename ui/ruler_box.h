#pragma once
// pbRulerX and pbRulerY: painted by the editor, aligned pixel for pixel with the canvas.

#include <functional>

#include <QWidget>

namespace hw {

class TCanvas2D;

class TRulerBox final : public QWidget {
public:
    using Paint = std::function<void(TCanvas2D&)>;
    TRulerBox(const char* name, Paint paint, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Paint paint_;
};

}  // namespace hw

#include "chart_view.h"

#include <QPainter>

namespace frecuencias {

ChartView::ChartView(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Graf"));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
}

void ChartView::SetImage(const QImage& image)
{
    image_ = image;
    update();
}

void ChartView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
}

} // namespace frecuencias

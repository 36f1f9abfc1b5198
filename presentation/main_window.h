// The program's one window, "Cálculo de Frecuencias": the two actions "Entrada de datos" (analyse
// a data file) and "Guardar como..." (save the report), the statistics panel, the results grid of
// nine return periods by four methods, and the frequency chart with its axes and legend.
#pragma once

#include "analysis_run.h"
#include "user_dialogs.h"

#include <QFrame>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <array>
#include <string>

class QLabel;

namespace frecuencias {

// The picture box `Graf`: shows the last chart from the image it keeps, so the chart survives
// being covered and uncovered until the next analysis replaces it.
class ChartView final : public QFrame {
public:
    explicit ChartView(QWidget* parent);

    // Size of the drawing area, the inside of the border.
    [[nodiscard]] QSize DrawingSize() const { return contentsRect().size(); }
    void SetImage(const QImage& image);
    [[nodiscard]] const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_; // empty until the first chart
};

class MainWindow final : public QWidget {
public:
    // `locale` gives the decimal separator of every number shown and saved; the program passes
    // the user's (QLocale::system()).
    explicit MainWindow(UserDialogs& dialogs, const QLocale& locale = QLocale::system(), QWidget* parent = nullptr);

    // "Entrada de datos": asks for a data file and analyses it. A completed analysis replaces
    // every text and the chart; a cancelled dialog or a refused file changes nothing.
    void EnterData();

    // Analyses `fileName` as "Entrada de datos" does once its dialog has returned that file: the
    // file given on the command line, as the desktop's "Abrir con" passes it. The file dialogs
    // offer its name afterwards.
    void OpenDataFile(const QString& fileName);

    // "Guardar como...": asks for a file name and writes the report of the texts on the window.
    void SaveReport();

    [[nodiscard]] const ResultTexts& Texts() const { return texts_; }
    [[nodiscard]] const QImage& ChartImage() const { return chart_->Image(); }

private:
    void BuildHeader();
    void BuildChartArea();
    void BuildPanel();
    void ShowTexts();
    void DrawChart();

    UserDialogs& dialogs_;
    QLocale locale_;
    std::string decimalSeparator_;

    // What the last completed analysis left; empty texts and zero values before the first.
    ResultTexts texts_;
    QuantileTable table_{};
    // The file name the dialogs last returned, offered by both the next time (a data file after a
    // run, the report after a save).
    QString lastFileName_;

    ChartView* chart_ = nullptr;
    std::array<QLabel*, 5> axisLabels_{};      // EQ(0) .. EQ(4)
    std::array<QLabel*, 9> statisticLabels_{}; // Label12 .. Label20
    std::array<QLabel*, kReturnPeriodCount> gumbelCells_{};
    std::array<QLabel*, kReturnPeriodCount> lpiiiCells_{};
    std::array<QLabel*, kReturnPeriodCount> sqrtEtCells_{};
    std::array<QLabel*, kReturnPeriodCount> mediaCells_{};
};

} // namespace frecuencias

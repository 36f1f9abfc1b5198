// What the window tests do alike: write a data file into the test's folder, enter it through the
// scripted file dialog, find an action by its object name and read a cell of the results grid.
#pragma once

#include "main_window.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace frecuencias::test {

inline QString WriteDataFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the test file");
    }
    return path;
}

// Enters the data file at `path` as "Entrar datos" does with the dialog answered by the test. The
// series the tests enter may warn (the ten values' 200 is a Grubbs-Beck high outlier): an
// information box, never a refusal.
inline void EnterDataFile(MainWindow& window, ScriptedDialogs& dialogs, const QString& path)
{
    dialogs.answers.push_back(path);
    window.EnterData();
    for (const auto& message : dialogs.messages) {
        QCOMPARE(message.kind, MessageKind::Information);
    }
    dialogs.messages.clear();
}

inline QAction* Action(QWidget& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) {
        qFatal("no action %s", name);
    }
    return action;
}

inline QString Cell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QStringLiteral("<vacía>");
}

} // namespace frecuencias::test

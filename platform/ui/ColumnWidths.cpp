#include "ListForm.h"

#include "FileAccess.h"
#include "IniFile.h"
#include "ProgramInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace ui {

namespace {

QString widthFilePath(const QString& fileName)
{
    return platform::programPath(QStringLiteral("INI/") + fileName);
}

QString section(int column)
{
    return QStringLiteral("col") + QString::number(column);
}

// The width a column keeps in the file: its width, or its design width while
// it is hidden (a hidden column is 0 wide on screen).
int widthToKeep(const QTableView* grid, int column)
{
    const bool hidden = grid->isColumnHidden(column);
    int width = hidden ? 0 : grid->columnWidth(column);
    if (width <= 0) {
        if (const auto* list = qobject_cast<const ListGrid*>(grid))
            width = list->designWidth(column);
        else
            width = grid->horizontalHeader()->defaultSectionSize();
    }
    return width;
}

} // namespace

void readColumnWidths(QTableView* grid, const QString& fileName)
{
    if (!grid || !grid->model() || fileName.isEmpty())
        return;
    const ini::IniFile file(widthFilePath(fileName));
    const int columns = grid->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        if (grid->isColumnHidden(c))
            continue; // keeps its design width and stays hidden
        bool ok = false;
        const int width = file.readString(section(c), QStringLiteral("Value")).trimmed().toInt(&ok);
        if (ok && width > 0)
            grid->setColumnWidth(c, width);
    }
}

void writeColumnWidths(const QTableView* grid, const QString& fileName)
{
    if (!grid || !grid->model() || fileName.isEmpty())
        return;
    const QString path = widthFilePath(fileName);
    // Only the next opening's widths: a file that cannot be written is
    // skipped without a word.
    try {
        platform::makeFolders(QFileInfo(path).absolutePath());
        ini::IniFile file(path);
        file.beginBatch();
        const int columns = grid->model()->columnCount();
        for (int c = 0; c < columns; ++c)
            file.writeInteger(section(c), QStringLiteral("Value"), widthToKeep(grid, c));
        file.commit();
    } catch (const std::exception&) {
    }
}

} // namespace ui

// The rich text reader's tables: row definitions, cells, merged cells and the bounds on them.
#include "views/text/RtfReaderParts.h"
#include "views/text/RtfReader.h"

#include <QTextDocument>

#include <algorithm>
#include <cstdlib>

namespace rtfread
{

void Parser::placeCursor(bool inTable)
{
    if (!inTable && m_cellsOfTable > kMaxCellsOfATable)
        m_cellsOfTable = 0; // the table read as text has ended
    if (tablesAsText())
        return;
    if (inTable)
        enterCell();
    else if (m_table)
        leaveTable();
}

void Parser::startRow()
{
    if (!m_table) {
        m_grid.clear();
        m_gridLeft = m_rowLeft;
        int edge = m_rowLeft;
        for (const RowDefCell &cell : m_rowDef) {
            edge = std::max(cell.right, edge + 1);
            m_grid.push_back(edge);
        }
        if (m_grid.empty())
            m_grid.push_back(m_rowLeft + kDefaultColumnTwips);
    }
    const int columns = int(m_grid.size());
    m_tableCells += columns;
    m_cellsOfTable += columns;
    if (tablesAsText()) {
        lose(QStringLiteral("tables (their cells stay as text)"));
        if (m_table)
            leaveTable();
        return;
    }
    if (!m_table) {
        // The table follows the paragraph before it: the empty paragraph the last \par opened
        // is where the table stands, not a paragraph of its own.
        const QTextBlock block = m_cursor.block();
        if (block.length() == 1 && block.previous().isValid() && !rightAfterTable(block))
            m_cursor.deletePreviousChar();
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(3);
        if (m_gridLeft > 0)
            format.setLeftMargin(twipsToPixels(m_gridLeft));
        QList<QTextLength> widths;
        int left = m_gridLeft;
        for (const int right : m_grid) {
            widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(right - left)));
            left = right;
        }
        format.setColumnWidthConstraints(widths);
        const bool first = !m_cursor.block().previous().isValid();
        m_table = m_cursor.insertTable(1, columns, format);
        m_lastTable = m_table;
        m_row = 0;
        if (first)
            markTableEdge(m_document.begin());
    } else {
        m_table->appendRows(1);
        ++m_row;
    }
    // Each cell of the row definition covers the table's columns up to the column edge nearest
    // its right edge; a row with wider cells than the first row has merged cells.
    m_rowCells.clear();
    int next = 0;
    for (const RowDefCell &def : m_rowDef) {
        if (next >= columns) {
            // More cells than the table has columns: the rest go into the last cell.
            m_rowCells.push_back({columns - 1, 0, true, false});
            continue;
        }
        int end = next;
        int best = std::abs(m_grid[next] - def.right);
        for (int k = next + 1; k < columns; ++k) {
            const int distance = std::abs(m_grid[k] - def.right);
            if (distance > best)
                break;
            best = distance;
            end = k;
        }
        if (def.mergedLeft && !m_rowCells.empty()) {
            for (auto it = m_rowCells.rbegin(); it != m_rowCells.rend(); ++it) {
                if (!it->mergedLeft) {
                    it->span = end - it->column + 1;
                    m_rowCells.push_back({it->column, 0, true, false});
                    break;
                }
            }
        } else {
            m_rowCells.push_back({next, end - next + 1, false, def.mergedUp});
        }
        next = end + 1;
    }
    for (const RowCell &cell : m_rowCells)
        if (!cell.mergedLeft && cell.span > 1)
            m_table->mergeCells(m_row, cell.column, 1, cell.span);
    m_cellIndex = 0;
    m_inCell = false;
    m_rowOpen = true;
}

void Parser::enterCell()
{
    if (!m_rowOpen) {
        startRow();
        if (!m_table)
            return;
    }
    if (m_inCell)
        return;
    bool appended = false;
    if (m_cellIndex >= int(m_rowCells.size())) {
        // A cell the row definition did not name: the next column, a new one if need be.
        const int column = m_rowCells.empty() ? 0 : m_rowCells.back().column + std::max(m_rowCells.back().span, 1);
        if (column < m_table->columns()) {
            m_rowCells.push_back({column, 1, false, false});
        } else if (m_table->columns() < kMaxColumns) {
            m_table->appendColumns(1);
            m_tableCells += m_table->rows();
            m_cellsOfTable += m_table->rows();
            m_grid.push_back(m_grid.back() + kDefaultColumnTwips);
            QTextTableFormat format = m_table->format();
            QList<QTextLength> widths = format.columnWidthConstraints();
            widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(kDefaultColumnTwips)));
            format.setColumnWidthConstraints(widths);
            m_table->setFormat(format);
            m_rowCells.push_back({column, 1, false, false});
            appended = true;
        } else {
            m_rowCells.push_back({m_table->columns() - 1, 0, true, false});
        }
    }
    const RowCell &cell = m_rowCells[m_cellIndex];
    if (m_cellIndex > 0 && !appended) {
        // The cells of the row follow one another: the next cell starts with the block after
        // the last one of the cell before, and a merged part goes on where that cell ends.
        // (Looking a cell up after each change would cost a pass over the whole table.)
        if (!cell.mergedLeft)
            m_cursor.setPosition(m_cursor.block().next().position());
    } else {
        const QTextTableCell target = m_table->cellAt(m_row, cell.column);
        m_cursor = cell.mergedLeft ? target.lastCursorPosition() : target.firstCursorPosition();
    }
    m_inCell = true;
}

void Parser::endCell()
{
    if (!tablesAsText()) {
        // Text before a \cell is a cell's, whether or not its paragraph said \intbl.
        state().para.inTable = true;
        m_afterRow = false;
        m_pendingInTable = true;
        flushText();
        enterCell();
    }
    if (tablesAsText()) {
        character(u'\t');
        return;
    }
    applyParagraph(m_cursor.block());
    m_inCell = false;
    ++m_cellIndex;
    m_paragraphHasContent = false;
    ++m_shown;
}

void Parser::endRow()
{
    if (m_inCell || !m_pending.isEmpty())
        endCell(); // text after the row's last \cell
    if (!m_table)
        return;
    // A cell merged with the one above joins it when that one spans the same columns.
    for (const RowCell &cell : m_rowCells) {
        if (cell.mergedLeft || !cell.mergedUp || m_row == 0)
            continue;
        const QTextTableCell above = m_table->cellAt(m_row - 1, cell.column);
        if (above.isValid() && above.column() == cell.column && above.columnSpan() == cell.span)
            m_table->mergeCells(above.row(), cell.column, m_row - above.row() + 1, cell.span);
    }
    m_rowOpen = false;
    m_inCell = false;
    m_afterRow = true;
    // Out of the table until the next row's text comes.
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_paragraphHasContent = false;
    ++m_shown;
}

void Parser::markTableEdge(QTextBlock block)
{
    QTextBlockFormat format = block.blockFormat();
    format.setProperty(RtfReader::kTableEdgeParagraph, true);
    QTextCursor(block).setBlockFormat(format);
}

void Parser::leaveTable()
{
    if (m_rowOpen)
        endRow();
    if (m_table)
        m_cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
    if (m_cellsOfTable <= kMaxCellsOfATable)
        m_cellsOfTable = 0;
    m_grid.clear();
    m_rowOpen = false;
    m_inCell = false;
    m_row = -1;
}

bool Parser::tableWord(QByteArrayView word, int param, bool on)
{
    if (word == "intbl") {
        state().para.inTable = on;
        m_afterRow = false;
    } else if (word == "trowd") {
        m_afterRow = false;
        m_rowDef.clear();
        m_rowLeft = 0;
        m_nextMergedLeft = m_nextMergedUp = false;
    } else if (word == "trleft") {
        m_rowLeft = std::clamp(param, 0, 100000);
    } else if (word == "clmrg") {
        m_nextMergedLeft = true;
    } else if (word == "clvmrg") {
        m_nextMergedUp = true;
    } else if (word == "cellx") {
        if (m_rowDef.size() < size_t(kMaxColumns))
            m_rowDef.push_back({std::clamp(param, 0, 200000), m_nextMergedLeft, m_nextMergedUp});
        m_nextMergedLeft = m_nextMergedUp = false;
    } else if (word == "cell") {
        endCell();
    } else if (word == "row" && m_rowOpen) {
        endRow();
    } else if (word == "sect" || word == "row" || word == "nestrow") {
        if (word != "sect" && m_pending.endsWith(QLatin1Char('\t')))
            m_pending.chop(1); // the tab that ended the row's last cell
        if (m_paragraphHasContent)
            endParagraph();
    } else if (word == "nestcell") {
        lose(QStringLiteral("nested tables (their cells stay as text)"));
        character(u'\t');
    } else {
        return false;
    }
    return true;
}

} // namespace rtfread

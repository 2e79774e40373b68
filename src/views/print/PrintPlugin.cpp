/*
 * Prints a text document through Qt, on a printer or into a PDF whose bytes are returned. print()
 * prepares a QPrinter, lets the callback adjust it, paints the pages and checks the result. The
 * Outcome starts as Cancelled, becomes Failed once the callback accepts, and turns into Printed
 * only after the last check, so an early return needs no kind of its own.
 */
#include "views/print/PrintPlugin.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// The margin around the text on paper, on every side; the print dialog's page
// setup may change it.
constexpr qreal kPaperMarginMm = 15.0;

// Paints every page of `paper` on `printer`; false when painting could not start.
bool paint(QTextDocument &paper, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QAbstractTextDocumentLayout *layout = paper.documentLayout();
    // Set before the page size and page count, so that the text is measured at the printer's
    // resolution and not the screen's.
    layout->setPaintDevice(&printer);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    paper.setPageSize(page);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    const int pages = paper.pageCount();
    for (int i = 0; i < pages; ++i) {
        // begin() has already opened the first page, so newPage() is called only between pages and
        // leaves no blank sheet at the end.
        if (i > 0 && !printer.newPage())
            break;
        painter.save();
        // The layout stacks the pages downwards. With pages 1000 high, i = 2 covers y 2000 to
        // 3000: the painter moves up by 2000 and the clip keeps the neighbouring pages out.
        painter.translate(0, -page.height() * i);
        context.clip = QRectF(QPointF(0, page.height() * i), page);
        painter.setClipRect(context.clip);
        layout->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return true;
}

} // namespace

TextPrinting::Outcome PrintPlugin::print(QTextDocument &paper, const ChoosePrinter &choose)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString());
    printer.setPageMargins(QMarginsF(kPaperMarginMm, kPaperMarginMm, kPaperMarginMm, kPaperMarginMm),
                           QPageLayout::Millimeter);
    Outcome outcome;
    if (!choose(printer))
        return outcome;
    outcome.toFile = printer.outputFormat() == QPrinter::PdfFormat;
    // Taken before the output is redirected below, so the caller gets the name that was chosen and
    // not the scratch one.
    outcome.target = outcome.toFile ? printer.outputFileName() : printer.printerName();
    outcome.kind = Outcome::Failed;
    if (outcome.toFile && outcome.target.isEmpty()) {
        outcome.kind = Outcome::NoFileNamed;
        return outcome;
    }
    // The directory and the PDF in it are deleted on every return, which is why the bytes are read
    // into the outcome first.
    QTemporaryDir scratch;
    if (outcome.toFile) {
        if (!scratch.isValid())
            return outcome;
        printer.setOutputFileName(scratch.filePath(QStringLiteral("print.pdf")));
    }
    if (!paint(paper, printer))
        return outcome;
    // The printer reports no failure by itself.
    if (printer.printerState() == QPrinter::Error)
        return outcome;
    if (outcome.toFile) {
        QFile printed(printer.outputFileName());
        if (!printed.open(QIODevice::ReadOnly) || printed.size() <= 0)
            return outcome;
        outcome.pdf = printed.readAll();
        if (outcome.pdf.isEmpty())
            return outcome;
    }
    outcome.kind = Outcome::Printed;
    return outcome;
}

bool PrintPlugin::choosePrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // The whole document is printed: no page range, selection or current page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

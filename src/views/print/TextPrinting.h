#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

#include <functional>

class QPrinter;
class QTextDocument;
class QWidget;

// Printing as the window sees it. Everything that touches the printing library
// lives in a module of its own, loaded the first time something is printed, so
// nothing here may include its headers.
class TextPrinting
{
public:
    struct Outcome {
        enum Kind {
            Cancelled,   // the dialog was left with Cancel
            Printed,     // on a printer, or `pdf` holds the file's bytes to put in place
            NoFileNamed, // printing into a file, but none was named
            Failed,
        };
        Kind kind = Cancelled;
        bool toFile = false; // a PDF file rather than a printer
        QString target;      // the file's name, or the printer's
        QByteArray pdf;
    };
    using ChoosePrinter = std::function<bool(QPrinter &printer)>;

    virtual ~TextPrinting() = default;

    // Sets a printer up as the program prints (high resolution, no job title, 15 mm
    // margins), lets `choose` set it up further (false for Cancel) and prints `paper`,
    // laid out on the printer's pages, whole, page after page. A PDF is printed aside
    // and handed back, so that the caller puts it in place whole.
    virtual Outcome print(QTextDocument &paper, const ChoosePrinter &choose) = 0;

    // The print dialog over `parent`: sets `printer` up for printing a whole document
    // (no page ranges, no selection); false on Cancel. Without an installed printer it
    // still offers printing to a PDF file.
    virtual bool choosePrinter(QPrinter &printer, QWidget *parent) = 0;
};

#define GlimmerTextPrinting_iid "org.glimmerdeck.TextPrinting/1"
Q_DECLARE_INTERFACE(TextPrinting, GlimmerTextPrinting_iid)

// The print module of this program, loaded on the first call; throws GlimError
// when it cannot be loaded.
TextPrinting &programPrinting();
// Whether programPrinting() has loaded the module yet.
bool programPrintingLoaded();

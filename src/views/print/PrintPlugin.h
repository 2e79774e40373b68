/*
 * Declares the object that the print module exports; the plugin macros let a loader create it and
 * cast it to TextPrinting.
 */
#pragma once

#include "views/print/TextPrinting.h"

#include <QObject>

// Root object of the print module.
class PrintPlugin : public QObject, public TextPrinting
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID GlimmerTextPrinting_iid)
    Q_INTERFACES(TextPrinting)
public:
    Outcome print(QTextDocument &paper, const ChoosePrinter &choose) override;
    bool choosePrinter(QPrinter &printer, QWidget *parent) override;
};

#include "views/text/RtfReader.h"

#include "core/GlimError.h"
#include "views/text/RtfReaderParts.h"
#include "views/text/TextCodePage.h"

#include <QAbstractTextDocumentLayout>
#include <QObject>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace
{

// Lays out and draws the characters that stand for kept groups: as nothing.
class KeptGroupHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return {0, 0}; }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

} // namespace

bool RtfReader::looksLikeRtf(QByteArrayView data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

RtfReader::Result RtfReader::read(QByteArrayView data, QTextDocument &document) const
{
    if (!looksLikeRtf(data))
        throw GlimError(QStringLiteral("The file is not in the rich text format."));
    const int codePage = TextCodePage::isSupported(m_defaultCodePage) ? m_defaultCodePage : 1252;
    // Loading is not an edit: no undo steps, and one change notice at the end
    // instead of one per inserted piece.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor batch(&document);
    batch.beginEditBlock();
    rtfread::Parser parser(data, document, codePage);
    parser.run();
    batch.endEditBlock();
    // Only a document with kept groups needs their layout now: asking a document for its layout
    // lays the whole document out.
    if (parser.keptInline()) {
        KeptGroupHandler *handler = document.findChild<KeptGroupHandler *>();
        if (!handler)
            handler = new KeptGroupHandler(&document);
        document.documentLayout()->registerHandler(RtfReader::kKeptGroupObject, handler);
    }
    document.setUndoRedoEnabled(undo);
    return {parser.documentCodePage(), parser.losses()};
}

#include "RtfReader.moc"

#include "shell/StartupPrefetch.h"

#include "browser/FileKinds.h"
#include "core/Extension.h"
#include "picture/BmpReader.h"
#include "picture/JpegCodec.h"
#include "picture/JpegParts.h"
#include "picture/LoadPicture.h"
#include "platform/ProcessMemory.h"
#include "platform/StartupPlacement.h"
#include "platform/fs/LinuxFolders.h"

#include <QPromise>

namespace
{

// Which files are decoded ahead: those whose view-route decoder is entirely ours or
// libjpeg's. The others go through Qt's image plugins, which are found through the
// application object; they are decoded when shown, as always.
enum class EarlyDecoder { None, Jpeg, Bmp };

EarlyDecoder earlyDecoderFor(const QString &path)
{
    const QString ext = fileExtension(namePart(path));
    switch (pictureDecoderFor(ext, PictureRoute::View)) {
    case PictureDecoder::JpegDecoder:
        return EarlyDecoder::Jpeg;
    case PictureDecoder::PictureFileLoader:
        return ext == QLatin1String(".bmp") ? EarlyDecoder::Bmp : EarlyDecoder::None;
    default:
        return EarlyDecoder::None;
    }
}

} // namespace

int StartupPrefetch::decodeParts(qint64 pixels)
{
    // Its worker ends with the decode, and the window wants the fonts first.
    if (pixels > smallPicturePixels || !StartupPlacement::enterWorker(StartupPlacement::Turn::AfterOthers))
        return JpegCodec::ChooseParts;
    return 1;
}

StartupPrefetch::StartupPrefetch(const QString &file, QFuture<QList<ListEntry>> listing)
    : m_file(file), m_listing(std::move(listing))
{
    if (m_file.isEmpty())
        return;
    m_folder = folderPart(m_file);
    startDecode();
}

void StartupPrefetch::startDecode()
{
    if (const EarlyDecoder decoder = earlyDecoderFor(m_file); decoder != EarlyDecoder::None) {
        m_decoding = true;
        QPromise<Decoded> promise;
        m_picture = promise.future();
        promise.start();
        m_decodeThread = std::thread([promise = std::move(promise), path = m_file, decoder]() mutable {
            Decoded result;
            try {
                result.picture = Picture::bitmap(
                    decoder == EarlyDecoder::Jpeg ? JpegCodec::decodeFileChoosingParts(path, &StartupPrefetch::decodeParts)
                                                  : BmpReader::fromFile(path));
            } catch (...) {
                result.error = std::current_exception();
            }
            // The decoder's buffers, and its parts' arenas, before the window's first frame
            // adds its own pages to the process's peak.
            ProcessMemory::returnFreedPages();
            promise.addResult(std::move(result));
            promise.finish();
        });
    }
}

StartupPrefetch::StartupPrefetch(const QString &file) : m_file(file)
{
    if (m_file.isEmpty())
        return;
    m_folder = folderPart(m_file);
    startDecode();

    QPromise<QList<ListEntry>> promise;
    m_listing = promise.future();
    promise.start();
    m_listThread = std::thread([promise = std::move(promise), folder = m_folder]() mutable {
        // The picture is shown first and the list filled after it, and the thread ends here.
        StartupPlacement::enterWorker(StartupPlacement::Turn::AfterOthers);
        // The same reader and collation the file list uses for real folders.
        const LinuxFolders folders;
        const FolderListing listing(folders);
        promise.addResult(listing.list(folder, ShowAllKinds));
        promise.finish();
    });
}

StartupPrefetch::~StartupPrefetch()
{
    if (m_decodeThread.joinable())
        m_decodeThread.join();
    if (m_listThread.joinable())
        m_listThread.join();
}

std::optional<Picture> StartupPrefetch::takePicture(const QString &path)
{
    if (!m_decoding || path != m_file || m_pictureTaken.exchange(true))
        return std::nullopt;
    // About to wait for the decode: from now on it may have every processor.
    if (!m_picture.isFinished())
        StartupPlacement::end();
    Decoded decoded = m_picture.takeResult();
    if (decoded.error)
        std::rethrow_exception(decoded.error);
    return std::move(decoded.picture);
}

QFuture<QList<ListEntry>> StartupPrefetch::takeListing(const QString &folder, int showKind)
{
    if (m_folder.isEmpty() || !m_listing.isValid() || folder != m_folder || showKind != ShowAllKinds || m_listingTaken.exchange(true))
        return {};
    return m_listing;
}

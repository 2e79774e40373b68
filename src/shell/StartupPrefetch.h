#pragma once

#include "browser/FolderListing.h"
#include "picture/Picture.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <atomic>
#include <exception>
#include <optional>
#include <thread>

// The two slow parts of a start with a picture, begun on worker threads before the
// application object and the window exist: decoding the picture and listing its folder.
// The workers produce plain values only (a QImage inside a Picture, a list of names); the
// window takes them on the GUI thread at the point where it would otherwise have made them
// itself, so what the program ends up holding is the same and only the waiting overlaps.
class StartupPrefetch
{
public:
    // Starts both workers for `file` (a full path to a regular file); an empty path starts
    // nothing. Only pictures whose decoder needs nothing but its own code (JPEG, BMP) are
    // decoded ahead; Qt's plugin-based readers wait for the application object.
    explicit StartupPrefetch(const QString &file);
    // Decodes as above, but takes its folder's listing from `listing` (made elsewhere, for
    // example by a test that decides when it is done).
    StartupPrefetch(const QString &file, QFuture<QList<ListEntry>> listing);
    ~StartupPrefetch(); // waits for the workers
    StartupPrefetch(const StartupPrefetch &) = delete;
    StartupPrefetch &operator=(const StartupPrefetch &) = delete;

    const QString &file() const { return m_file; }
    const QString &folder() const { return m_folder; }
    bool decodesPicture() const { return m_decoding; }

    // The picture of `path`, once: when it is the file decoded here, waits for the decode
    // and gives its picture, or throws the decoder's error. Nothing for any other path, for
    // a file not decoded ahead, and on every later call; the caller then decodes itself.
    std::optional<Picture> takePicture(const QString &path);

    // The listing of `folder` for the kind filter `showKind`, once, as a future that may
    // still be running. An invalid future for any other folder or filter and on every later
    // call; the caller then lists itself.
    QFuture<QList<ListEntry>> takeListing(const QString &folder, int showKind);

    // The decode's parts, once the picture's size is known, on its worker: a picture one
    // processor decodes in about the time the window takes to build is decoded in one part,
    // off the GUI thread's processor (where start-up placement is on); a bigger one is the
    // start's longest task and takes the usual parts on every processor.
    static constexpr qint64 smallPicturePixels = 4'000'000;
    static int decodeParts(qint64 pixels);

private:
    void startDecode();

    struct Decoded {
        Picture picture;
        std::exception_ptr error;
    };

    QString m_file;
    QString m_folder;
    bool m_decoding = false;
    QFuture<Decoded> m_picture;
    QFuture<QList<ListEntry>> m_listing;
    std::atomic<bool> m_pictureTaken{false};
    std::atomic<bool> m_listingTaken{false};
    std::thread m_decodeThread;
    std::thread m_listThread;
};

#include "views/web/LocalPageScheme.h"

#include "platform/fs/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

// The reply device: a user's file opened the one safe way (never a FIFO or device,
// nothing swapped in after the check), read through QFile for the engine's streaming.
class UserFileDevice : public QFile
{
public:
    UserFileDevice(const QString &path, QObject *parent) : QFile(parent), m_file(path)
    {
        if (m_file.isOpen())
            open(m_file.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    }
    ~UserFileDevice() override { close(); }

    bool notRegular() const { return m_file.notRegular(); }

private:
    UserFile m_file;
};

// The text from the last "." of the name, lower-cased in A to Z only.
QString extensionOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    QString ext = path.mid(dot);
    for (QChar &c : ext) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return ext;
}

bool isPageExtension(const QString &ext)
{
    return ext == QLatin1String(".htm") || ext == QLatin1String(".html") || ext == QLatin1String(".asp");
}

QString localPath(const QUrl &url)
{
    QUrl file(url);
    file.setScheme(QStringLiteral("file"));
    return file.toLocalFile();
}

} // namespace

const QByteArray LocalPageScheme::name = QByteArrayLiteral("glimmer-page");

void LocalPageScheme::registerScheme()
{
    if (QWebEngineUrlScheme::schemeByName(name).name() == name)
        return;
    QWebEngineUrlScheme scheme(name);
    // Path syntax and local access make it behave like file addresses: relative
    // links resolve beside the page, and the page may use local pictures.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool LocalPageScheme::needsScheme(const QUrl &fileUrl)
{
    // A missing file keeps its file address, so that the engine's own page says
    // that the file is not there.
    return fileUrl.isLocalFile() && extensionOf(fileUrl.path()) == QLatin1String(".asp") &&
           QFileInfo(fileUrl.toLocalFile()).isFile();
}

QUrl LocalPageScheme::urlForFile(const QString &path)
{
    QUrl url = QUrl::fromLocalFile(path);
    if (needsScheme(url))
        url.setScheme(QString::fromLatin1(name));
    return url;
}

void LocalPageScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString path = localPath(job->requestUrl());
    auto *file = new UserFileDevice(path, job);
    if (!file->isOpen()) {
        job->fail(file->notRegular() || !QFileInfo::exists(path) ? QWebEngineUrlRequestJob::UrlNotFound
                                                                  : QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The engine streams the reply from the file, so size does not matter here.
    const QByteArray type =
        isPageExtension(extensionOf(path))
            ? QByteArrayLiteral("text/html")
            : QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
    job->reply(type, file);
}

bool LocalPageScheme::isLocal(const QUrl &url)
{
    return url.isLocalFile() || url.scheme() == QLatin1String(name);
}

void LocalPageInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    // Pages may show local pictures and follow links to local files, but what a script
    // fetches it can read: local files are never handed to scripts.
    if (LocalPageScheme::isLocal(url) && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr) {
        info.block(true);
        return;
    }
    if (LocalPageScheme::needsScheme(url)) {
        QUrl redirected(url);
        redirected.setScheme(QString::fromLatin1(LocalPageScheme::name));
        info.redirect(redirected);
    }
}

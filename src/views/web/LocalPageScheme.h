#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

// Serves local files to the engine under a scheme of our own, so that web pages
// whose extension the engine does not know as HTML (".asp") render as pages
// instead of being offered as downloads. Pages the engine renders by itself keep
// their plain file addresses.
class LocalPageScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static const QByteArray name;

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Must run before the engine starts: the scheme list is fixed then.
    static void registerScheme();
    // The address under which the local file `path` is shown.
    static QUrl urlForFile(const QString &path);
    // True for the address of an existing local file that must go through this scheme.
    static bool needsScheme(const QUrl &fileUrl);
    // True for a file address or one of this scheme.
    static bool isLocal(const QUrl &url);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};

// Sends file addresses of such pages, as reached by links, through the scheme.
class LocalPageInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

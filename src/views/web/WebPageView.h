#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class Dialogs;
class QPushButton;
class QToolButton;
class QWidget;
class WebView;

// What the web page view asks of the window.
struct WebPageHooks {
    std::function<void(bool on)> setHtmlSource; // the program state's html_source
    std::function<void()> showFile;             // ShowFile, for the file that is current
    std::function<void()> mouseMoved;           // RichEdit1MouseMove, for moves over the buttons
};

// The web page surface html1 with its tool strip Panelhtml and the "browser"
// button of the text strip. The page view itself is created the first time a
// page is shown; until then the engine is not even loaded.
class WebPageView : public QObject
{
    Q_OBJECT
public:
    using ViewFactory = std::function<WebView *(QWidget *parent)>;

    // Creates the strip's buttons in `Panelhtml` and but_web in `paneltext`.
    // `createView` makes the page view inside `html1`; by default it comes from
    // the program's web module.
    WebPageView(QWidget *html1, QWidget *Panelhtml, QWidget *paneltext, Dialogs &dialogs, WebPageHooks hooks,
                ViewFactory createView = {});
    ~WebPageView() override;

    QToolButton *html_back = nullptr;
    QToolButton *html_fwd = nullptr;
    QToolButton *html_rfr = nullptr;
    QToolButton *html_edit = nullptr;
    QPushButton *but_web = nullptr;

    // Shows the local file at the full path `path` on html1. Throws GlimError
    // when the engine cannot be loaded.
    void ShowWebPage(const QString &path);

    // Throw GlimError when there is no page to go back or forward to.
    void html_backClick();
    void html_fwdClick();
    void html_rfrClick();
    // `Sender` is html_edit (show the file as text) or but_web (show it as a page).
    void html_editClick(QObject *Sender);
    void html1CommandStateChange(int Command, bool Enable);

    // Shows but_web exactly when `fileName` is the name of a web page.
    void showBrowserButton(const QString &fileName);

    // The page view; null until the first page was shown.
    WebView *view() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WebView &ensureView();

    QWidget *m_html1;
    Dialogs &m_dialogs;
    WebPageHooks m_hooks;
    ViewFactory m_createView;
    WebView *m_view = nullptr;
    QPointer<QWidget> m_viewWidget;
};

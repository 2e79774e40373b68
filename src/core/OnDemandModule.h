#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QPluginLoader;

// A separately built part of the program that is loaded the first time it is
// needed and then stays loaded for the rest of the run, so that start-up never
// pays for the libraries only that part uses.
class OnDemandModule
{
public:
    // Tries the files of `candidates` in order. The messages name the module's file
    // `fileName`, say what fails without it (`purpose`: "Printing is not possible") and
    // what it is (`kind`: "print module").
    OnDemandModule(QStringList candidates, QString fileName, QString purpose, QString kind);
    ~OnDemandModule();
    OnDemandModule(const OnDemandModule &) = delete;
    OnDemandModule &operator=(const OnDemandModule &) = delete;

    // Where a module of this program lies: beside the program, in its installed library
    // folder (`relativeDir`, from the program's folder), or where the build put it.
    static QStringList programCandidates(const QString &fileName, const QString &relativeDir,
                                         const QString &buildPath);

    // The module's root object as the interface T (declared with Q_DECLARE_INTERFACE).
    // Loads the module on the first call; throws GlimError when it cannot, or when the
    // file found is not a module of that interface.
    template <class T>
    T &root()
    {
        QObject *object = load();
        T *found = qobject_cast<T *>(object);
        if (!found)
            failWrongKind();
        return *found;
    }
    bool isLoaded() const { return m_root != nullptr; }

private:
    QObject *load();
    [[noreturn]] void failWrongKind() const;

    QStringList m_candidates;
    QString m_fileName;
    QString m_purpose;
    QString m_kind;
    QString m_found;
    std::unique_ptr<QPluginLoader> m_loader;
    QObject *m_root = nullptr;
};

/*
 * Finds a plugin file among several candidate paths, loads it on first use and keeps its root
 * object for later calls. The template root() goes through load() and then casts the object to the
 * wanted interface, ending in failWrongKind() when the cast fails. Failures are thrown as
 * GlimError, with the purpose text in front.
 */
#include "core/OnDemandModule.h"
#include "core/GlimError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

OnDemandModule::OnDemandModule(QStringList candidates, QString fileName, QString purpose, QString kind)
    : m_candidates(std::move(candidates)), m_fileName(std::move(fileName)), m_purpose(std::move(purpose)),
      m_kind(std::move(kind))
{
}

// The loader is never destroyed while its root object is in use: the program's
// modules never are, and are not unloaded.
OnDemandModule::~OnDemandModule() = default;

QStringList OnDemandModule::programCandidates(const QString &fileName, const QString &relativeDir,
                                              const QString &buildPath)
{
    // Without an application object there is no program folder; the build's file remains.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    QStringList candidates;
    if (!dir.isEmpty())
        candidates << dir + QLatin1Char('/') + fileName << dir + QLatin1Char('/') + relativeDir + QLatin1Char('/') + fileName;
    candidates << buildPath;
    return candidates;
}

QObject *OnDemandModule::load()
{
    if (m_root)
        return m_root;
    QString found;
    for (const QString &candidate : std::as_const(m_candidates)) {
        // The first existing file decides: if it then fails to load, the later candidates are not
        // tried.
        if (QFileInfo(candidate).isFile()) {
            found = candidate;
            break;
        }
    }
    if (found.isEmpty())
        throw GlimError(QStringLiteral("%1: the %2 %3 was not found.").arg(m_purpose, m_kind, m_fileName));
    auto loader = std::make_unique<QPluginLoader>(found);
    QObject *root = loader->instance();
    if (!root)
        throw GlimError(QStringLiteral("%1: %2").arg(m_purpose, loader->errorString()));
    // Members are set only after success, so a call that threw leaves m_root null and the next one
    // searches again.
    m_found = found;
    m_loader = std::move(loader);
    m_root = root;
    return m_root;
}

void OnDemandModule::failWrongKind() const
{
    // m_found is filled by now, since root() gets here only after load() returned. The module
    // stays loaded, and asking for the same interface again throws again.
    throw GlimError(QStringLiteral("%1: %2 is not the %3.").arg(m_purpose, m_found, m_kind));
}

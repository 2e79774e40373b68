/*
 * Keeps the message as UTF-8 for what() and unchanged for message().
 */
#include "core/GlimError.h"

GlimError::GlimError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

/*
 * Queues delivery on the application object; a QPointer to the context drops it if that object
 * dies first.
 */
#include "Dialogs.h"

#include <QCoreApplication>
#include <QPointer>

namespace Platform {

void Dialogs::answerLater(const QObject *context, std::function<void()> deliver)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = QPointer<const QObject>(context), hasContext = context != nullptr, deliver = std::move(deliver)] {
            // A null context never dies, so it always delivers.
            if (!hasContext || alive)
                deliver();
        },
        Qt::QueuedConnection);
}

} // namespace Platform

// What the terminal says when a send meets a broken connection or a busy
// database, as the user reads it; the tests and the load test's terminals
// expect these exact texts.
#pragma once

#include <QString>
#include <QStringList>

inline const QString NoConnectionMessage = QStringLiteral(
    "Нет связи с сервером! Заказ не отправлен и остался на экране. Проверьте связь и отправьте заказ ещё раз.");
inline const QString UnconfirmedMessage = QStringLiteral(
    "Связь с сервером прервалась во время записи заказа, и неизвестно, дошёл ли он. Заказ остался на экране. "
    "Когда связь появится, нажмите «Заказать»: программа сначала проверит, записан ли заказ, и не запишет его дважды.");
inline const QString OldAttachmentMessage = QStringLiteral(
    "Сервер ещё не закрыл прежнее подключение этой программы, поэтому пока неизвестно, дошёл ли заказ. "
    "Заказ остался на экране. Нажмите «Заказать» ещё раз через минуту.");
inline const QString BusyMessage = QStringLiteral(
    "База данных занята другой программой, заказ записать не удалось. Заказ не отправлен и остался на экране. "
    "Отправьте заказ ещё раз.");
inline const QString AlreadyWrittenMessage =
    QStringLiteral("Заказ уже дошёл до сервера и записан. Экран очищен для следующего заказа.");

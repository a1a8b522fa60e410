// The column names of the order table and the menu cache.
#pragma once

#include <QString>

namespace LocalColumn {
inline const QString KOD = QStringLiteral("KOD");
inline const QString NAME = QStringLiteral("NAME");
inline const QString CENA = QStringLiteral("CENA");
inline const QString KOLVO = QStringLiteral("KOLVO");
inline const QString SUMMA = QStringLiteral("SUMMA");
} // namespace LocalColumn

// Filling the tiles of the two order screens from the back office's tile
// rows joined with the open shift's menu, and naming the nine sections.
#include "windows/order/tform_main.h"

#include "model/data_module.h"
#include "model/order_session.h"
#include "model/tile_rows.h"
#include "windows/order/tform_p2.h"
#include "windows/order/tform_spisok.h"
#include "windows/forms.h"
#include "common/terminal_error.h"

#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Only Windows bitmaps are tile pictures; an empty value is an empty picture.
QPixmap decodeWindowsBitmap(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QPixmap();
    QImage image;
    if (!bytes.startsWith("BM") || !image.loadFromData(bytes, "BMP"))
        throw TerminalError(QStringLiteral("Картинка плитки не в формате BMP"));
    return QPixmap::fromImage(image);
}

// A Windows colour value: red in the lowest byte.
QColor fromWindowsColour(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

void TForm_Main::LoadMainTiles()
{
    loadTiles(*this, forms_.data().QReadI, QStringLiteral("2akladka1"), QStringLiteral("2akladka9"));
}

void TForm_Main::LoadP2Tiles()
{
    loadTiles(*forms_.Form_P2, forms_.data().QReadI2, QStringLiteral("zakladka1"), QStringLiteral("zakladka9"));
}

void TForm_Main::loadTiles(OrderScreenControls& screen, Query& statement, const QString& firstSection,
                           const QString& lastSection)
{
    const std::vector<TileRow> rows = readTileRows(statement, screen.tileCount());
    session_.placeTiles(rows, screen.tileCount());
    paintTiles(screen, rows);
    nameSections(screen, readSectionNames(forms_.data().QSections, firstSection, lastSection));
}

void TForm_Main::paintTilesEmpty(OrderScreenControls& screen)
{
    const QColor buttonFace = buttonFaceColour();
    setBackgroundColour(*screen.Panel999, buttonFace);
    for (int i = 1; i <= screen.tileCount(); ++i) {
        const TileControls& tile = screen.tile(i);
        showTileQuantity(tile.button, 0);
        setBackgroundColour(*tile.panel, buttonFace);
        setBackgroundColour(*tile.memo, buttonFace);
        setBackgroundColour(*tile.edit, buttonFace);
    }
}

void TForm_Main::paintTiles(OrderScreenControls& screen, const std::vector<TileRow>& rows)
{
    const int lastTile = screen.tileCount();
    paintTilesEmpty(screen);
    // Pictures and the text boxes of tiles without one are laid out from
    // tile 1's sizes as they are now, after any scaling.
    const bool pictures = screen.tile(1).image != nullptr;
    const QRect picture = pictures ? screen.tile(1).image->geometry() : QRect();
    const int panelWidth = screen.tile(1).panel->width();
    // Tiles that show the same picture share one decoded copy.
    QHash<QByteArray, QPixmap> decoded;

    for (const TileRow& row : rows) {
        const TileControls& tile = screen.tile(row.tile);
        if (row.colour > 0) {
            const QColor background = fromWindowsColour(row.colour);
            setBackgroundColour(*tile.panel, background);
            setBackgroundColour(*tile.edit, background);
            setBackgroundColour(*tile.memo, background);
        }
        tile.edit->setText(row.priceText);
        tile.memo->setText(row.name);
        if (pictures) {
            const bool noPicture = !row.picture;
            const int textLeft = noPicture ? 5 : picture.left() + picture.width() + 4;
            tile.edit->move(textLeft, tile.edit->y());
            tile.memo->setGeometry(textLeft, tile.memo->y(),
                                   noPicture ? panelWidth - 10 : panelWidth - picture.width() - 9, tile.memo->height());
            if (noPicture) {
                tile.image->hide();
            } else {
                tile.image->show();
                auto known = decoded.constFind(*row.picture);
                if (known == decoded.constEnd())
                    known = decoded.insert(*row.picture, decodeWindowsBitmap(*row.picture));
                tile.image->setPixmap(*known);
            }
        }
    }
    if (pictures)
        for (int i = 1; i <= lastTile; ++i)
            screen.tile(i).panel->update();
}

void TForm_Main::nameSections(OrderScreenControls& screen, const std::array<QString, 9>& names)
{
    for (int k = 1; k <= 9; ++k) {
        screen.PageControl1->setTabText(k - 1, names[k - 1]);
        forms_.Form_Spisok->SectionButton[k]->setText(names[k - 1]);
    }
}

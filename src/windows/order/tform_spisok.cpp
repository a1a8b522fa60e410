/*
 * Modal list of extra dishes, bound to the menu cache's table. The grid's current row and the
 * cache's current row follow each other: a row picked in the grid is written to the cache, and
 * changes or a reset of the cache mark the row in the grid. Confirming happens through OK or a
 * double-click, and the caller then reads the cache's current row. Cancel and the nine section
 * buttons reject the dialog. A section button first turns the order screen in use to that section.
 * FormCreate reads Form_Main's screenScale, so it must run after Form_Main::FormCreate.
 */
#include "windows/order/tform_spisok.h"

#include "ui/button_pictures.h"
#include "windows/order/tform_main.h"
#include "ui/application.h"
#include "ui/design.h"
#include "windows/forms.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

TForm_Spisok::TForm_Spisok(Forms& forms, LocalTableModel& menu)
    : TerminalDialog(QStringLiteral("Дополнительный список товаров"))
    , forms_(forms)
    , menu_(menu)
{
    setObjectName(QStringLiteral("Form_Spisok"));
    setFont(windowDefaultFont());
    setDesignedSize(771, 469);
    createControls();
    connectHandlers();
}

void TForm_Spisok::createControls()
{
    // The grid uses the cache itself as its model, not a copy, so choosing a row here changes the
    // cache's current row.
    GridMenu = placeControl<QTableView>(this, QStringLiteral("GridMenu"), QRect(0, 0, 597, 417));
    GridMenu->setModel(&menu_);
    // The list is for choosing a dish; the cached rows are not edited here.
    GridMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMenu->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, so the selection always names a single dish.
    GridMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    GridMenu->setWordWrap(false);
    GridMenu->setFont(designFont(QStringLiteral("Arial"), 16, true));
    GridMenu->verticalHeader()->hide();
    GridMenu->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row heights are fixed at 22 and cannot be resized.
    GridMenu->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView* titles = GridMenu->horizontalHeader();
    titles->setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette blue = titles->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    titles->setPalette(blue);
    // Name column 425 wide and the second column 114, together 539 of the grid's 597.
    GridMenu->setColumnWidth(0, 425);
    GridMenu->setColumnWidth(1, 114);

    BitBtn1 = placeControl<QPushButton>(this, QStringLiteral("BitBtn1"), QRect(0, 420, 295, 49));
    BitBtn1->setText(QStringLiteral("OK"));
    // As default button, OK is what Enter confirms.
    BitBtn1->setDefault(true);
    BitBtn1->setIcon(buttonIcon(ButtonPicture::Ok));
    BitBtn2 = placeControl<QPushButton>(this, QStringLiteral("BitBtn2"), QRect(302, 420, 295, 49));
    BitBtn2->setText(QStringLiteral("Cancel"));
    BitBtn2->setIcon(buttonIcon(ButtonPicture::CancelCross));

    // Nine section buttons down the right side, one per entry; index 0 of SectionButton is never
    // set.
    const int tops[] = {0, 52, 104, 156, 208, 260, 312, 364, 417};
    for (int k = 1; k <= 9; ++k)
        SectionButton[k] = placeControl<QPushButton>(this, QStringLiteral("Button%1").arg(k), QRect(600, tops[k - 1], 171, 52));
}

void TForm_Spisok::connectHandlers()
{
    connectHandler(BitBtn1, &QPushButton::clicked, this, &TForm_Spisok::accept);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &TForm_Spisok::reject);
    for (int k = 1; k <= 9; ++k)
        connectHandler(SectionButton[k], &QPushButton::clicked, this, [this, button = SectionButton[k]] { Button1Click(button); });

    connectHandler(GridMenu->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current) { menu_.setCurrentRow(current.row()); });
    // Going the other way, the cache's current row is marked in the grid. After a reset the
    // model's rows are new, so the row is marked again.
    connectHandler(&menu_, &LocalTableModel::currentRowChanged, this, &TForm_Spisok::followCurrentRow);
    connectHandler(&menu_, &QAbstractItemModel::modelReset, this, [this] { followCurrentRow(menu_.currentRow()); });
    // A double-click anywhere in the grid, on a row, below the last one or
    // on the title row, confirms.
    GridMenu->viewport()->installEventFilter(this);
    GridMenu->horizontalHeader()->viewport()->installEventFilter(this);
}

void TForm_Spisok::FormCreate()
{
    applyDialogScaleRule(forms_.Form_Main->screenScale);
}

void TForm_Spisok::showEvent(QShowEvent* event)
{
    // Marked before the base showEvent, so the list opens on the dish chosen last time or with
    // nothing selected.
    followCurrentRow(menu_.currentRow());
    TerminalDialog::showEvent(event);
}

bool TForm_Spisok::eventFilter(QObject* watched, QEvent* event)
{
    // Only double-clicks are handled here; every other event keeps the default handling.
    if (event->type() != QEvent::MouseButtonDblClick)
        return TerminalDialog::eventFilter(watched, event);
    if (watched == GridMenu->viewport()) {
        // The dish double-clicked on is the one confirmed, even when the
        // first click of the pair did not reach the grid.
        const QModelIndex index = GridMenu->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A double-click below the last row finds no index and leaves the chosen dish as it was,
        // but still confirms.
        if (index.isValid())
            GridMenu->selectRow(index.row());
        accept();
        return true;
    }
    if (watched == GridMenu->horizontalHeader()->viewport()) {
        // On the titles, the dish already chosen is confirmed.
        accept();
        return true;
    }
    return TerminalDialog::eventFilter(watched, event);
}

void TForm_Spisok::followCurrentRow(int row)
{
    // A negative row, meaning no current row in the cache, clears the grid's selection.
    if (row < 0) {
        GridMenu->clearSelection();
        return;
    }
    GridMenu->selectRow(row);
    // Scrolls so that the chosen row is visible when the list opens on a long menu.
    GridMenu->scrollTo(GridMenu->model()->index(row, 0));
}

void TForm_Spisok::Button1Click(QPushButton* sender)
{
    // The section number is the seventh character of the name: "Button3" gives mid(6, 1) = "3", so
    // k = 3. It is always one digit because k runs only from 1 to 9.
    const int k = sender->objectName().mid(6, 1).toInt();
    OrderScreenControls& screen = forms_.Form_Main->screenInUse();
    // Turns whichever order screen is in use, Form_Main or Form_P2, to tab k. The list is then
    // closed with Cancel, so no dish is taken.
    screen.PageControl1->setCurrentWidget(screen.TabSheet[k]);
    reject();
}

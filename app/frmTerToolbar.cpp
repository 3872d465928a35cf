// The main toolbar and the tool bars of the Edit tab: their tables (one row a
// button, see frmTerToolbar.h), the bars built from them and the main toolbar's dispatcher.

#include "app/frmTerToolbar.h"

#include "app/AppState.h"
#include "app/FileCommands.h"
#include "app/Pens.h"
#include "app/frmAbout.h"
#include "app/frmTer.h"
#include "app/dlgOptions.h"
#include "app/dlgPrint.h"
#include "generate/dlgSavePerlinsetNew.h"
#include "app/view3DWidget.h"
#include "runtime/FormControls.h"
#include "runtime/Numbers.h"
#include "runtime/Ui.h"
#include "terrain/TerrainGlobals.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace ToolbarCommands {

namespace {

// --- enabled rules --------------------------------------------------------------

std::optional<bool> withTerrain(const State& s)
{
    // A definite answer every time, so applyToolbarRules always follows it: Save, Save as, Print
    // and Backup are enabled only while the terrain has content.
    return !s.terrainEmpty;
}

// A backup can always be restored; without one an empty terrain has nothing to
// restore, and a terrain with content keeps the button as it was.
std::optional<bool> withBackup(const State& s)
{
    if (s.backupExists) return true;
    if (s.terrainEmpty) return false;
    // No answer means fillToolbar starts the button enabled (value_or(true)) and applyToolbarRules
    // later leaves its current state untouched.
    return std::nullopt;
}

// Placed objects sit on the view at its scale: no zoom while they exist.
std::optional<bool> withoutObjects(const State& s)
{
    return !s.objectsPresent;
}

// --- rows -------------------------------------------------------------------------

QString text(const char* s)
{
    // Some keys hold non-ASCII letters, as in the Open and Clear rows; reading the literal as
    // UTF-8 keeps the key text identical wherever the same row is read.
    return QString::fromUtf8(s);
}

// The default position 0 serves the tool bars whose rows are never looked up by position.
Command separator(int position = 0)
{
    Command c;
    c.position = position;
    c.kind = Kind::Separator;
    return c;
}

// Adds one row per position in the inclusive range from..to, so placeholders(t, 23, 28) adds six
// rows and from > to adds none; a run of them shows as a single separator.
void placeholders(std::vector<Command>& t, int from, int to)
{
    for (int p = from; p <= to; ++p) {
        Command c;
        c.position = p;
        c.kind = Kind::Placeholder;
        t.push_back(c);
    }
}

// The dialog is parented to the window and its result is ignored; returning true lets toolbarTail
// run after it closes.
template <class Dialog>
bool showModal(frmTer& w)
{
    Dialog dialog(&w);
    dialog.exec();
    return true;
}

// Always true, so toolbarTail runs after the resize; the factor goes to ResizePic with the
// terrain's current size.
bool zoomBy(frmTer& w, double factor)
{
    w.ResizePic(CurrentTerrain->Size(), factor);
    return true;
}

} // namespace

// Built once, on the first call, and kept for the program's life. Positions 1 to 40 each appear
// exactly once, counting separators and placeholders, and they are the keys of
// m_toolbar1ByPosition.
const std::vector<Command>& toolbar1()
{
    static const std::vector<Command> table = [] {
        std::vector<Command> t;
        // Braced in Command's member order, so these arguments must stay in that order.
        auto button = [&t](int pos, const char* key, const char* caption, const char* tip, const char* description,
                           const char* theme, Pictogram pictogram, EnabledRule enabled,
                           std::function<bool(frmTer&)> run) {
            t.push_back({pos, Kind::Button, text(key), text(caption), text(tip), text(description), text(theme),
                         pictogram, enabled, std::move(run)});
        };
        using namespace Pictograms;
        // A null rule keeps the button enabled and out of applyToolbarRules. The result of cmdNew
        // is ignored, so the tail always follows it.
        button(1, "Neu", "New", "New", "New", "document-new", newDocument, nullptr,
               [](frmTer& w) { FileCommands::cmdNew(w); return true; });
        // Open passes on its own result: when it returns false, Toolbar1_ButtonClick skips
        // toolbarTail.
        button(2, "Öffnen", "Open", "Open", "Open", "document-open", open, nullptr,
               [](frmTer& w) { return FileCommands::cmdOpen(w); });
        button(3, "Speichern", "Save", "Save", "Save", "document-save", save, withTerrain,
               [](frmTer& w) { return FileCommands::cmdSave(w); });
        t.push_back(separator(4));
        // An empty description leaves the action without a status tip.
        button(5, "SpeichernAls", "SaveAs", "Save as...", "", "document-save-as", saveAs, withTerrain,
               [](frmTer& w) { return FileCommands::cmdSaveAs(w); });
        placeholders(t, 6, 6);
        button(7, "Print", "Print", "Print Terrain and Settings", "", "document-print", print, withTerrain,
               showModal<dlgPrint>);
        placeholders(t, 8, 8);
        button(9, "Restore", "Restore", "Restore Terrain", "", "document-revert", restore, withBackup,
               [](frmTer& w) { FileCommands::cmdRestore(w); return true; });
        button(10, "Backup", "Backup", "Backup Terrain", "", "drive-harddisk", backup, withTerrain,
               [](frmTer& w) { FileCommands::cmdBackup(w); return true; });
        t.push_back(separator(11));
        button(12, "Eigenschaften", "Properties", "Options", "Properties", "preferences-system", properties, nullptr,
               [](frmTer& w) {
                   dlgOptions options(w.centralWidget(), &w);
                   if (options.exec() == QDialog::Accepted) w.redrawTerrain();  // the colour scheme applies at once
                   return true;
               });
        t.push_back(separator(13));
        button(14, "Löschen", "Clear", "Clear Terrain ", "Delete", "edit-clear", clear, nullptr,
               [](frmTer& w) { FileCommands::cmdClear(w); return true; });
        placeholders(t, 15, 16);
        button(17, "Hilfe", "About", "About", "Help", "help-about", help, nullptr, showModal<frmAbout>);
        placeholders(t, 18, 19);
        // Zoom in and out are disabled while objects are present; Zoom 100% has no rule and stays
        // available.
        button(20, "Zoom in", "", "Zoom x2", "", "zoom-in", zoomIn, withoutObjects,
               [](frmTer& w) { return zoomBy(w, 2.0); });
        button(21, "Zoom out", "", "Zoom /2", "", "zoom-out", zoomOut, withoutObjects,
               [](frmTer& w) { return zoomBy(w, 0.5); });
        button(22, "Zoom100", "", "Zoom 100%", "", "zoom-original", zoom100, nullptr,
               [](frmTer& w) { return zoomBy(w, 0.0); });
        placeholders(t, 23, 28);
        button(29, "Terragen", "", "Start Terragen with actually terrain", "", "media-playback-start", terragen,
               nullptr, [](frmTer& w) { return FileCommands::cmdTerragen(w); });
        placeholders(t, 30, 31);
        button(32, "View3d", "", "View Terrain 3D", "", "view-3d", view3d, nullptr, showModal<view3D>);
        placeholders(t, 33, 34);
        button(35, "ObjectMaker", "", "ObjectMaker", "", "applications-graphics", objectMaker, nullptr,
               [](frmTer& w) {
                   // The same window as the Objects tab's button.
                   w.cmdObjektmaker->click();
                   return true;
               });
        placeholders(t, 36, 39);
        button(40, "SavePerlin", "", "", "", "document-export", savePerlin, nullptr,
               showModal<dlgSavePerlinsetNew>);
        return t;
    }();
    return table;
}

// Rows here have no position and no enabled rule. Toolbar2_ButtonClick receives the clicked key.
const std::vector<Command>& toolbar2()
{
    static const std::vector<Command> table = [] {
        std::vector<Command> t;
        auto tool = [&t](const char* key, const char* caption, Pictogram pictogram, std::function<void(frmTer&)> choose) {
            Command c;
            c.key = text(key);
            c.caption = text(caption);
            c.pictogram = pictogram;
            // The void chooser is wrapped to return true, matching the signature the rows share.
            c.run = [choose](frmTer& w) { choose(w); return true; };
            t.push_back(c);
        };
        // The key doubles as the caption.
        auto brush = [&tool](const char* key, Pictogram pictogram, Brushes::Tool b) {
            tool(key, key, pictogram, [b](frmTer& w) { w.chooseBrush(b); });
        };
        using namespace Pictograms;
        // Must stay the first row: fillToolbar and DeactEdit both check the bar's first action to
        // select the arrow.
        tool("Pfeil", "arrow", pointer, [](frmTer& w) { w.chooseArrow(); });
        tool("Pen", "Pen", pen, [](frmTer& w) { w.choosePen(); });
        tool("Select", "Select", select, [](frmTer& w) { w.chooseSelection(false); });
        t.push_back(separator());
        tool("SelectRound", "Select round", selectRound, [](frmTer& w) { w.chooseSelection(true); });
        brush("up", up, Brushes::Up);
        t.push_back(separator());
        brush("down", down, Brushes::Down);
        brush("Erode", erode, Brushes::Erode);
        brush("Noise", noise, Brushes::Noise);
        brush("Smooth", smooth, Brushes::Smooth);
        brush("Sharpen", sharpen, Brushes::Sharpen);
        return t;
    }();
    return table;
}

// Three shapes; each run writes the chosen shape straight into the window's PenShape. The first
// row, PenSquare, starts checked.
const std::vector<Command>& toolBarPen()
{
    static const std::vector<Command> table = [] {
        std::vector<Command> t;
        auto shape = [&t](const char* key, const char* caption, Pictogram pictogram, Pens::Shape s) {
            Command c;
            c.key = text(key);
            c.caption = text(caption);
            c.pictogram = pictogram;
            c.run = [s](frmTer& w) { w.PenShape = s; return true; };
            t.push_back(c);
        };
        shape("PenSquare", "Pen square", Pictograms::penSquare, Pens::PenSquare);
        shape("PenRound", "Pen round", Pictograms::penRound, Pens::PenRound);
        shape("PenNoise", "Pen noise", Pictograms::noise, Pens::PenNoise);
        return t;
    }();
    return table;
}

// Linear search over Button rows only, so separators and placeholders never match. With duplicate
// keys the first row wins. The pointer refers into a static table and stays valid.
const Command* find(const std::vector<Command>& table, const QString& key)
{
    for (const Command& c : table)
        if (c.kind == Kind::Button && c.key == key) return &c;
    return nullptr;
}

} // namespace ToolbarCommands

using ToolbarCommands::Command;
using ToolbarCommands::Kind;

namespace {

// A snapshot of the three globals at the moment of the call, braced in State's member order.
ToolbarCommands::State toolbarState()
{
    return {TerrainEmpty, BackupExists, ObjectsPresent};
}

// The bars are fixed parts of the window: no right-click menu, toggle
// action or drag may hide or undock them, since nothing would bring them back.
void fixInPlace(QToolBar* bar)
{
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setMovable(false);
    bar->setFloatable(false);
    // Hidden and disabled, so the toggle action does nothing even if a menu lists it.
    bar->toggleViewAction()->setVisible(false);
    bar->toggleViewAction()->setEnabled(false);
}

// Fills `bar` from `table`; a run of separators and placeholders shows as one
// separator. Each button's action is reported with its row.
template <class OnAction>
void fillToolbar(QToolBar* bar, const std::vector<Command>& table, QActionGroup* group, OnAction onAction)
{
    fixInPlace(bar);
    // One snapshot for the whole bar, taken when the bar is built.
    const ToolbarCommands::State state = toolbarState();
    // For example, toolbar1 rows 15 and 16 become one separator before About. Gaps are added only
    // before a button, so no separator ever trails the last button.
    bool gapPending = false;
    for (const Command& c : table) {
        if (c.kind != Kind::Button) {
            gapPending = true;
            // Non-button rows are reported with a null action; buildToolbar1 records their
            // positions as empty.
            onAction(c, nullptr);
            continue;
        }
        if (gapPending) bar->addSeparator();
        gapPending = false;
        // The bar owns the action.
        auto* a = new QAction(kvIcon(c.pictogram, c.themeIcon), c.caption, bar);
        a->setObjectName(c.key);
        a->setData(c.key);
        if (group) {
            // QActionGroup is exclusive by default, so checking one tool unchecks the others.
            a->setCheckable(true);
            group->addAction(a);
        }
        // No rule, or a rule with no answer, starts the button enabled.
        a->setEnabled(c.enabled ? c.enabled(state).value_or(true) : true);
        bar->addAction(a);
        onAction(c, a);
    }
    // setChecked emits toggled but not triggered, so no click handler runs for this initial
    // choice. The first action is a button only while the table starts with a button; otherwise it
    // would be a separator action.
    if (group && !bar->actions().isEmpty()) bar->actions().first()->setChecked(true);
}

} // namespace

void frmTer::buildToolbar1()
{
    Toolbar1 = new QToolBar(QStringLiteral("Main"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // No group: main toolbar buttons are plain push actions and are never checkable.
    fillToolbar(Toolbar1, ToolbarCommands::toolbar1(), nullptr, [this](const Command& c, QAction* a) {
        // Recorded for every row, so toolbarButton also answers for separator and placeholder
        // positions, with nullptr.
        m_toolbar1ByPosition[c.position] = a;
        if (!a) return;
        a->setToolTip(c.toolTip);
        if (!c.description.isEmpty()) a->setStatusTip(c.description);
        const QString key = c.key;
        // Only the key is captured; Toolbar1_ButtonClick looks the row up again in the static
        // table.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    });
    addToolBar(Qt::TopToolBarArea, Toolbar1);
}

QMenu* frmTer::createPopupMenu()
{
    // The window's own menu lists the bars to hide them: there is none.
    return nullptr;
}

// nullptr for positions outside the table and for non-button rows.
QAction* frmTer::toolbarButton(int position) const
{
    const auto it = m_toolbar1ByPosition.find(position);
    return it == m_toolbar1ByPosition.end() ? nullptr : it->second;
}

void frmTer::applyToolbarRules()
{
    const ToolbarCommands::State state = toolbarState();
    for (const Command& c : ToolbarCommands::toolbar1()) {
        // Rows without a rule are skipped before the lookup.
        QAction* a = c.enabled ? toolbarButton(c.position) : nullptr;
        if (!a) continue;
        // No answer leaves the button as it is. For example, Restore on a terrain with content and
        // no backup keeps its earlier state.
        if (const auto on = c.enabled(state)) a->setEnabled(*on);
    }
}

void frmTer::buildToolbar2()
{
    Toolbar2 = new QToolBar(QStringLiteral("Tools"));
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setIconSize(QSize(22, 22));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The group is parented to Toolbar2, which owns it.
    fillToolbar(Toolbar2, ToolbarCommands::toolbar2(), new QActionGroup(Toolbar2), [this](const Command& c, QAction* a) {
        if (!a) return;
        const QString key = c.key;
        connect(a, &QAction::triggered, this, [this, key] { Toolbar2_ButtonClick(key); });
    });
}

void frmTer::buildToolBarPen()
{
    ToolBarPen = new QToolBar(QStringLiteral("Pen"));
    ToolBarPen->setObjectName(QStringLiteral("ToolBarPen"));
    ToolBarPen->setIconSize(QSize(20, 20));
    fillToolbar(ToolBarPen, ToolbarCommands::toolBarPen(), new QActionGroup(ToolBarPen),
                [this](const Command& c, QAction* a) {
                    if (!a) return;
                    const QString key = c.key;
                    connect(a, &QAction::triggered, this, [this, key] { ToolBarPen_ButtonClick(key); });
                });
}

void frmTer::Toolbar1_ButtonClick(const QString& key)
{
    // Hand the panel's planet values to the terrain, leave every tool, back to the top view.
    // The key filter clamps the radius text before each key, so the last key
    // can still take it past 10000; the terrain gets it clamped. A radius the
    // user did not type is the terrain's own, shown in whole km.
    if (rt::userEdited(txtPlanetRadius)) {
        txtPlanetRadius_Validate();
        CurrentTerrain->setCRAD(float(rt::Val(txtPlanetRadius->text())));
    }
    // The checkbox maps to 1 when curved, 0 otherwise.
    CurrentTerrain->setCRVM(chkCurved->isChecked() ? 1 : 0);
    // Any active tool is left before the command runs, and the view returns to the top view.
    DeactEdit();
    OptXYView_Click();

    // A key without a command does nothing more; one that ended at once skips the tail.
    const Command* c = ToolbarCommands::find(ToolbarCommands::toolbar1(), key);
    if (!c || !c->run) return;
    // Only a command that returns true gets the shared tail.
    if (c->run(*this)) toolbarTail();
}

// What every completed command ends with.
void frmTer::toolbarTail()
{
    // Resets the status text and the progress bar, then refreshes the screen and pumps events.
    setInfoText(QStringLiteral("Ready"));
    PB->setValue(0);
    Slider2_Change();
    ActualScreen();
    rt::DoEvents();
}

void frmTer::DeactEdit()
{
    // The arrow, which also drops the pick.
    chooseArrow();
    // Checks the arrow without triggering it, so Toolbar2_ButtonClick does not run again.
    if (!Toolbar2->actions().isEmpty()) Toolbar2->actions().first()->setChecked(true);
    Command1->setEnabled(false);
    ResetMouseFrame();
    // The pen shapes stay disabled until a tool enables them again.
    ToolBarPen->setEnabled(false);
    dropSelectionFrame();
}

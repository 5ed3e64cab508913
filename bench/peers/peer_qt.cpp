// The tab dialog benchmarks of bench_tabdlg (peer_bench.h) done with a Qt 5
// QTabWidget on Qt's offscreen platform: the same six pages (controls at the
// same pixel rectangles, the same bitmaps and caption colours) and the same
// generated dialogs of 6 to 5,400 tabs.
//
// `peer_qt --process N` is the whole-process case instead: a main window and
// N dialogs shown and completely painted, then out. `peer_qt --shot FILE`
// writes the sample dialog as painted to a PNG, to compare with ours by eye.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "peer_bench.h"

namespace {

using peers::Kind;
using peers::Look;

QMainWindow* g_main = nullptr;
std::vector<QPixmap> g_bitmaps; // made once the application is there

// Counts paint events per widget of interest: a page counts as painted once
// its own paint event has been delivered.
class PaintWatch : public QObject {
public:
    QWidget* target = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o == target)
            painted = true;
        return false;
    }
};

PaintWatch* g_watch = nullptr;

// Every pending event handled, posted ones included, until none is left.
void Idle() {
    QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher();
    while (d->processEvents(QEventLoop::AllEvents)) {
    }
}

// Until `page` has been painted, then until idle; false if it was not painted
// within five seconds.
bool WaitForPaintOf(QWidget* page) {
    g_watch->target = page;
    g_watch->painted = false;
    QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!g_watch->painted && std::chrono::steady_clock::now() < deadline)
        d->processEvents(QEventLoop::AllEvents);
    Idle();
    g_watch->target = nullptr;
    return g_watch->painted;
}

QWidget* MakeControl(const peers::Control& c, QWidget* page) {
    QWidget* w = nullptr;
    switch (c.kind) {
    case Kind::Radio:
        w = new QRadioButton(c.text, page);
        break;
    case Kind::Check:
        w = new QCheckBox(c.text, page);
        break;
    case Kind::Push:
    case Kind::DefPush: {
        auto* b = new QPushButton(c.text, page);
        b->setDefault(c.kind == Kind::DefPush);
        w = b;
        break;
    }
    case Kind::Edit:
        w = new QLineEdit(c.text, page);
        break;
    case Kind::Group:
        w = new QGroupBox(c.text, page);
        break;
    case Kind::Label:
    case Kind::Centred: {
        auto* l = new QLabel(c.text, page);
        l->setWordWrap(true);
        l->setAlignment(c.kind == Kind::Centred ? Qt::AlignHCenter | Qt::AlignTop
                                                : Qt::AlignLeft | Qt::AlignTop);
        w = l;
        break;
    }
    case Kind::Icon: {
        auto* l = new QLabel(page);
        l->setPixmap(g_bitmaps[0]);
        w = l;
        break;
    }
    case Kind::List: {
        auto* l = new QListWidget(page);
        for (const char* item : peers::kListItems)
            l->addItem(item);
        w = l;
        break;
    }
    }
    const peers::Rect r = peers::Pixels(c);
    w->setGeometry(r.x, r.y, r.w, r.h);
    return w;
}

QWidget* MakePage(const std::vector<peers::Control>& controls) {
    auto* page = new QWidget;
    for (const peers::Control& c : controls)
        MakeControl(c, page);
    return page;
}

// A dialog of the main window with a tab widget where our tabs and page are.
class TabDialog {
public:
    explicit TabDialog(Look look) : dialog_(new QDialog(g_main)) {
        dialog_->setWindowTitle("Tab Dialog");
        dialog_->setFixedSize(peers::kClientWidth, peers::kClientHeight);
        tabs_ = new QTabWidget(dialog_.get());
        const peers::Rect& r = peers::kTabWidget;
        tabs_->setGeometry(r.x, r.y, r.w, r.h);
        if (look == Look::Vertical)
            tabs_->setTabPosition(QTabWidget::West);
        if (look == Look::Square)
            tabs_->setTabShape(QTabWidget::Triangular);
    }
    ~TabDialog() {
        dialog_.reset();
        Idle();
    }

    void AddTab(const std::vector<peers::Control>& controls, const std::string& caption,
                int style) {
        const int i = tabs_->addTab(MakePage(controls), g_bitmaps[static_cast<std::size_t>(style)],
                                    QString::fromStdString(caption));
        const auto& c = peers::kColors[static_cast<std::size_t>(style)];
        tabs_->tabBar()->setTabTextColor(i, QColor(c[0], c[1], c[2]));
    }

    void SetStart(int tab) { tabs_->setCurrentIndex(tab); }

    void ShowAndPaint() {
        dialog_->show();
        IdleAfterPaintOf(Current());
    }

    int NextByClick() {
        const int next = (Current() + 1) % tabs_->count();
        QTabBar* bar = tabs_->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(next).center());
        return next;
    }

    int NextByKey() {
        const int next = (Current() + 1) % tabs_->count();
        QTest::keyClick(tabs_, Qt::Key_Tab, Qt::ControlModifier);
        return next;
    }

    bool IdleAfterPaintOf(int tab) { return WaitForPaintOf(tabs_->widget(tab)); }

    int Current() const { return tabs_->currentIndex(); }
    QWidget* Window() const { return dialog_.get(); }

private:
    std::unique_ptr<QDialog> dialog_;
    QTabWidget* tabs_ = nullptr;
};

// The main window as the sample's: a menu bar of its four menus.
void MakeMainWindow() {
    g_main = new QMainWindow;
    g_main->setWindowTitle("Peer Sample");
    for (const char* menu : {"&File", "&Edit", "&Dialog", "&Help"})
        g_main->menuBar()->addMenu(menu);
    g_main->setGeometry(0, 0, 640, 480);
    g_main->show();
    WaitForPaintOf(g_main);
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QFont font(peers::kFontFace);
    font.setPixelSize(peers::kFontPixels);
    QApplication::setFont(font);
    g_watch = new PaintWatch;
    app.installEventFilter(g_watch);
    for (const char* name : peers::kBitmaps)
        g_bitmaps.emplace_back(QString(PEERS_BITMAP_DIR "/") + name);
    MakeMainWindow();
    int rc = 0;
    if (argc == 3 && std::strcmp(argv[1], "--shot") == 0) {
        auto d = peers::Sample<TabDialog>(Look::Bevelled);
        d->ShowAndPaint();
        rc = d->Window()->grab().save(argv[2]) ? 0 : 1;
    } else {
        rc = peers::Run<TabDialog>(argc, argv);
    }
    delete g_main;
    return rc;
}

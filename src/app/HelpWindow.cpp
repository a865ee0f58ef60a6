#include "app/HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
constexpr int PositionRole = Qt::UserRole;
const QString GuidePage = QStringLiteral("guide.md");
} // namespace

HelpWindow::HelpWindow(const QString &programFolder, QWidget *parent) : QDialog(parent), m_folder(folder(programFolder))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Справка — Велдора"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(920, 660);

    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setHeaderLabel(QStringLiteral("Содержание"));
    m_contents->header()->setStretchLastSection(true);
    m_contents->setMinimumWidth(220);

    m_text = new QTextBrowser;
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setOpenLinks(false);
    m_text->document()->setDocumentMargin(16);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_text);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 660});

    m_back = new QPushButton(QStringLiteral("← Назад"));
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_back->setEnabled(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_back);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_back, &QPushButton::clicked, this, &HelpWindow::goBack);
    connect(m_text, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_contents, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { scrollToPosition(item->data(0, PositionRole).toInt()); });
    connect(m_contents, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { scrollToPosition(item->data(0, PositionRole).toInt()); });

    showPage(GuidePage);
    m_contents->setFocus();
}

QString HelpWindow::folder(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("help"));
}

QString HelpWindow::headingAnchor(const QString &heading)
{
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c;
        else if (c.isSpace())
            anchor += QLatin1Char('-');
    }
    return anchor;
}

bool HelpWindow::showPage(const QString &fileName, const QString &anchor)
{
    const QString path = QDir(m_folder).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_page.clear();
        m_text->setHtml(QStringLiteral("<h2>Справка не найдена</h2><p>Нет файла «%1».</p>"
                                       "<p>Справка поставляется вместе с программой; переустановите программу.</p>")
                            .arg(QDir::toNativeSeparators(path).toHtmlEscaped()));
        m_contents->clear();
        return false;
    }
    m_page = fileName;
    m_text->document()->setMarkdown(QString::fromUtf8(file.readAll()), QTextDocument::MarkdownDialectGitHub);
    rebuildContents();

    int position = 0;
    if (!anchor.isEmpty()) {
        for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0 && headingAnchor(block.text()) == anchor) {
                position = block.position();
                break;
            }
        }
    }
    scrollToPosition(position);
    return true;
}

void HelpWindow::goBack()
{
    if (m_history.isEmpty())
        return;
    const auto [page, scroll] = m_history.takeLast();
    showPage(page);
    m_text->verticalScrollBar()->setValue(scroll);
    m_back->setEnabled(!m_history.isEmpty());
}

void HelpWindow::followLink(const QUrl &url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
        return;
    }
    const QString fileName = url.path().isEmpty() ? m_page : QFileInfo(url.path()).fileName();
    if (fileName == m_page) {
        showPage(fileName, url.fragment());
        return;
    }
    m_history.append({m_page, m_text->verticalScrollBar()->value()});
    m_back->setEnabled(true);
    showPage(fileName, url.fragment());
}

void HelpWindow::scrollToPosition(int position)
{
    const QTextBlock block = m_text->document()->findBlock(position);
    QTextCursor cursor(m_text->document());
    cursor.setPosition(position);
    m_text->setTextCursor(cursor);
    // The heading at the top of the view, not just somewhere in it.
    const QRectF rect = m_text->document()->documentLayout()->blockBoundingRect(block);
    m_text->verticalScrollBar()->setValue(qRound(rect.top()));
    selectContentsAt(position);
}

void HelpWindow::rebuildContents()
{
    m_contents->clear();
    QList<QTreeWidgetItem *> parents; // the last item of each level above this one
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level <= 0 || level > 3)
            continue;
        auto *item = new QTreeWidgetItem(QStringList{block.text()});
        item->setData(0, PositionRole, block.position());
        while (parents.size() > level - 1)
            parents.removeLast();
        if (parents.isEmpty())
            m_contents->addTopLevelItem(item);
        else
            parents.last()->addChild(item);
        parents.append(item);
    }
    m_contents->expandAll();
}

void HelpWindow::selectContentsAt(int position)
{
    QTreeWidgetItem *best = nullptr;
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        if ((*it)->data(0, PositionRole).toInt() <= position)
            best = *it;
    }
    const QSignalBlocker blocker(m_contents);
    m_contents->setCurrentItem(best);
}

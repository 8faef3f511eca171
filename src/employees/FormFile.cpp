#include "employees/FormFile.h"

#include "core/Product.h"
#include "core/SettingsStore.h"
#include "core/Twips.h"
#include "employees/FileChooserPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("FileSettings");

// Positions at the window's first size (twips); the lists grow only when the window is taller than that.
constexpr int kMargin = 120;
constexpr int kDesignWidth = 6000;
constexpr int kDesignHeight = 4080;
constexpr int kDirTop = 1200;
constexpr int kDirHeight = 1300;
constexpr int kFileTop = 555;
constexpr int kFileHeight = 1730;
constexpr int kExportHeight = 1100;
constexpr int kButtonsHeight = 900;

int px(int twips)
{
    return Twips::toPixels(twips);
}
}  // namespace

FormFile::FormFile(SettingsStore& settings, Notifier& notifier, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_notifier(notifier)
{
    setObjectName(QStringLiteral("FormFile"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Save Report")));
    setModal(true);
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    Text2 = static_cast<QLineEdit*>(named(new QLineEdit(this), "Text2"));
    Drive1 = static_cast<QComboBox*>(named(new QComboBox(this), "Drive1"));
    LabelFolder = static_cast<QLabel*>(named(new QLabel(this), "LabelFolder"));
    LabelFolder->setTextFormat(Qt::PlainText);
    Dir1 = static_cast<QListWidget*>(named(new QListWidget(this), "Dir1"));
    File1 = static_cast<QListWidget*>(named(new QListWidget(this), "File1"));

    FrameExport = static_cast<QGroupBox*>(named(new QGroupBox(QStringLiteral("Export Options"), this), "FrameExport"));
    Check1 = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("Export the Column Headers")), "Check1"));
    Check1->setChecked(true);
    auto* delimiterLabel = new QLabel(QStringLiteral("Specifiy Delimiter (Make sure the delimeter is not in the data)"));
    delimiterLabel->setWordWrap(true);
    Text1 = static_cast<QLineEdit*>(named(new QLineEdit, "Text1"));
    Text1->setPlaceholderText(QStringLiteral("Tab"));
    auto* exportLayout = new QVBoxLayout(FrameExport);
    exportLayout->addWidget(Check1);
    exportLayout->addWidget(delimiterLabel);
    exportLayout->addWidget(Text1);

    Frame2 = named(new QWidget(this), "Frame2");
    ComboPattern = static_cast<QComboBox*>(named(new QComboBox, "ComboPattern"));
    ComboPattern->addItems({QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.pdf")});
    Command1 = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("OK")), "Command1"));
    Command2 = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("Cancel")), "Command2"));
    Command1->setDefault(true);
    auto* buttons = new QVBoxLayout(Frame2);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(ComboPattern);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Dir1_Change(FileChooserPaths::enter(m_folder, item->text())); });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { File1_Click(item->text()); });
    connect(ComboPattern, &QComboBox::currentTextChanged, this, [this] { showFiles(m_fileFolder); });
    connect(Command1, &QPushButton::clicked, this, &FormFile::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FormFile::Command2_Click);

    setMinimumSize(px(kDesignWidth), px(kDesignHeight));
    resize(px(kDesignWidth), px(kDesignHeight));
}

FileChoice FormFile::chooseFile()
{
    m_choice = {};
    Form_Load();
    exec();
    return m_choice;
}

void FormFile::Form_Load()
{
    m_choice = {};
    Text2->setText(m_settings.read(kSection, QStringLiteral("FilePath")));
    Drive1->clear();
    Drive1->addItems(FileChooserPaths::drives());
    const QString drive = m_settings.read(kSection, QStringLiteral("Drive1Drive"), QStringLiteral("/"));
    Drive1->setCurrentIndex(std::max(0, Drive1->findText(drive)));
    const QString home = QDir::homePath();
    const QString folder = m_settings.read(kSection, QStringLiteral("Dir1Path"), home);
    Dir1_Change(QDir(folder).exists() ? folder : home);
    const QString fileFolder = m_settings.read(kSection, QStringLiteral("file1Path"), m_folder);
    showFiles(QDir(fileFolder).exists() ? fileFolder : m_folder);
}

void FormFile::Drive1_Change()
{
    Dir1_Change(Drive1->currentText());
}

void FormFile::Dir1_Change(const QString& folder)
{
    m_folder = folder;
    LabelFolder->setText(folder);
    Dir1->clear();
    Dir1->addItems(FileChooserPaths::folders(folder));
    showFiles(folder);
}

void FormFile::showFiles(const QString& folder)
{
    m_fileFolder = folder;
    File1->clear();
    File1->addItems(FileChooserPaths::files(folder, ComboPattern->currentText()));
}

void FormFile::File1_Click(const QString& name)
{
    Text2->setText(FileChooserPaths::join(m_fileFolder, name));
}

void FormFile::Command1_Click()
{
    const QString typed = Text2->text();
    if (typed.isEmpty()) {
        hide();
        m_notifier.notifyUser(QStringLiteral("Please Speicify a file "));
        return;
    }
    // A bare name (or any relative path) belongs in the folder the chooser shows, not wherever the program
    // happened to start.
    const QString path = FileChooserPaths::resolve(m_fileFolder, typed);
    // Remembered only when confirmed: a choice abandoned with Cancel is not kept.
    bool stored = m_settings.write(kSection, QStringLiteral("Drive1Drive"), Drive1->currentText());
    stored = m_settings.write(kSection, QStringLiteral("Dir1Path"), m_folder) && stored;
    stored = m_settings.write(kSection, QStringLiteral("File1Path"), m_fileFolder) && stored;
    stored = m_settings.write(kSection, QStringLiteral("FilePath"), path) && stored;
    m_choice = {path, Check1->isChecked(), Text1->text()};
    hide();
    if (!stored)
        m_notifier.notifyUser(m_settings.lastError());
}

void FormFile::Command2_Click()
{
    hide();
}

void FormFile::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = Twips::fromPixels(width());
    const int h = Twips::fromPixels(height());
    const int pathWidth = w - kMargin * 5 / 2;
    const int dirWidth = w / 2;
    const bool tall = h > kDesignHeight;
    const int dirHeight = tall ? h - 2780 : kDirHeight;
    const int fileHeight = tall ? h - 2350 : kFileHeight;
    const int fileLeft = kMargin + dirWidth + 200;
    const int fileWidth = w / 2 - kMargin * 5 / 2 - 100;
    Text2->setGeometry(px(kMargin), px(kMargin), px(pathWidth), px(315));
    Drive1->setGeometry(px(kMargin), px(kFileTop), px(dirWidth), px(315));
    LabelFolder->setGeometry(px(kMargin), px(930), px(dirWidth), px(255));
    Dir1->setGeometry(px(kMargin), px(kDirTop), px(dirWidth), px(dirHeight));
    FrameExport->setGeometry(px(kMargin), px(kDirTop + dirHeight + 100), px(dirWidth), px(kExportHeight));
    File1->setGeometry(px(fileLeft), px(kFileTop), px(fileWidth), px(fileHeight));
    Frame2->setGeometry(px(fileLeft), px(kFileTop + fileHeight + 200), px(fileWidth), px(kButtonsHeight));
}

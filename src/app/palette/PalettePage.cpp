/*
 * Builds the Palettes page from these controls: a suit list, an index list, three 0 to 31 channel
 * bars with value labels, a Set Color button and a MarkerFigure, all placed in twips. Choosing a
 * list entry, or clicking the figure, reads that suit colour word from m_.Image into suit_ and the
 * bars. Moving a bar recolours the page, and pageColour_ is what Set Color writes back through the
 * action runner. shownSuit_ and shownIndex_ keep the entries last read, so the lists can go back
 * to them after a failed read. After an undo or redo, imageRewritten reloads the bars.
 */
#include "palette/PalettePage.hpp"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "core/boxtext/PaletteBoxText.hpp"
#include "core/image/HexText.hpp"
#include "core/image/ImageError.hpp"
#include "core/palette/ColourWord.hpp"
#include "palette/MarkerFigure.hpp"
#include "core/palette/PaletteChooser.hpp"
#include "core/palette/SuitLoadingCopies.hpp"
#include "core/palette/SuitStepName.hpp"
#include "shell/ActionRunner.hpp"
#include "shell/Contrast.hpp"
#include "shell/DropDownList.hpp"
#include "shell/HorizontalBar.hpp"
#include "shell/Messages.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

// Indexed by bar number, in the same red, green, blue order that Scroll is read in for
// ChannelsToColour.
const std::array<QColor, 3> kBarColours{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
const std::array<QString, 3> kBarNames{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")};

}  // namespace

PalettePage::PalettePage(Module1& m, QWidget* parent) : QGroupBox(QStringLiteral("Palettes"), parent), m_(m) {
    setObjectName(QStringLiteral("Frame1_8"));
    setAutoFillBackground(true);

    combo1_ = new DropDownList(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // Qt on Linux names a list by its entry and takes a set name only
    // elsewhere; the description says what the list is for everywhere.
    combo1_->setAccessibleName(QStringLiteral("Suit"));
    combo1_->setAccessibleDescription(combo1_->accessibleName());
    // One entry per kSuitTable row, in table order; ColourChosen later passes the entry's text to
    // SelectSuitColour.
    for (const SuitAddresses& s : kSuitTable) combo1_->addItem(QString::fromUtf8(s.name.data(), s.name.size()));
    PlaceTw(combo1_, 120, 270, 1800, 315);

    combo2_ = new DropDownList(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setAccessibleName(QStringLiteral("Colour index"));
    combo2_->setAccessibleDescription(combo2_->accessibleName());
    // Entries are the decimal texts 0 to kSuitColourCount - 1; PreviewClicked finds them by the
    // same text.
    for (int i = 0; i < kSuitColourCount; ++i) combo2_->addItem(QString::number(i));
    PlaceTw(combo2_, 2040, 270, 1380, 315);

    // No entry is chosen until the window's load (or the user) picks one.
    combo1_->setCurrentIndex(-1);
    // With index -1, currentText is empty for both lists until something is chosen.
    combo2_->setCurrentIndex(-1);
    // A change (by the user or the program) reads the colour; so does the
    // user's choice of the entry already chosen, which undoes bar moves.
    for (DropDownList* list : {combo1_, combo2_}) {
        // currentIndexChanged does not fire when the entry already chosen is picked again, so
        // chosenAgain covers that case.
        connect(list, &QComboBox::currentIndexChanged, this, [this] { ColourChosen(); });
        connect(list, &DropDownList::chosenAgain, this, [this] { ColourChosen(); });
    }

    for (int n = 0; n < 3; ++n) {
        auto* bar = new HorizontalBar(this);
        bar->setObjectName(QStringLiteral("Scroll_%1").arg(n));
        bar->setRange(0, 31);
        bar->setSingleStep(1);
        bar->setPageStep(5);
        bar->setAccessibleName(kBarNames[static_cast<std::size_t>(n)]);
        // Bars are 600 twips apart, each with its label 255 twips below it: for n = 1 the bar is
        // at 1320 and its label at 1575.
        PlaceTw(bar, 120, 720 + 600 * n, 1800, 255);
        Scroll[static_cast<std::size_t>(n)] = bar;

        auto* label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(n));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        SetBackground(label, kBarColours[static_cast<std::size_t>(n)]);
        PlaceTw(label, 120, 975 + 600 * n, 1800, 255);
        Label1[static_cast<std::size_t>(n)] = label;

        // n is captured by value, so each bar updates its own label.
        connect(bar, &QScrollBar::valueChanged, this, [this, n] { ScrollChanged(n); });
    }

    Command3 = new QPushButton(QStringLiteral("Set Color"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTw(Command3, 120, 2580, 1800, 375);
    connect(Command3, &QPushButton::clicked, this, [this] { SetColorClicked(); });

    PalettePreview = new MarkerFigure(this);
    PalettePreview->setObjectName(QStringLiteral("PalettePreview"));
    PalettePreview->setAccessibleName(QStringLiteral("Suit figure"));
    PalettePreview->setAccessibleDescription(QStringLiteral(
        "Each part is drawn in the marker colour of its colour index; clicking a part chooses that index"));
    PalettePreview->move(Px(2040), Px(720));
    connect(PalettePreview, &MarkerFigure::clicked, this, &PalettePage::PreviewClicked);

    // The page starts at colour 0, matching bars that all start at 0.
    SetPageColour(0);
    connect(&m_.Runner, &ActionRunner::imageRewritten, this, [this] { ImageRewritten(); });
}

QComboBox* PalettePage::Combo1() const { return combo1_; }
QComboBox* PalettePage::Combo2() const { return combo2_; }

void PalettePage::SetPageColour(std::uint32_t colour) {
    pageColour_ = colour;
    // The page alone takes the colour; its controls keep their own.
    QPalette p = palette();
    // ColorFromBgr takes the 0x00BBGGRR layout that pageColour_ keeps.
    p.setColor(QPalette::Window, ColorFromBgr(colour));
    // The captions on it stay readable whatever colour is chosen.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::WindowText, ReadableTextOn(ColorFromBgr(colour)));
    setPalette(p);
}

void PalettePage::ColourChosen() {
    // Bars moved and not set are dropped by choosing another colour: the
    // status line says so, with the values, so they can be set again.
    QString dropped;
    // Built before the read, since the read overwrites suit_ and the bars. It applies only when a
    // colour has been read and shown and a bar differs from suit_'s channels, which hold the
    // values last read or set.
    if (suit_.Chosen() && shownSuit_ >= 0 && shownIndex_ >= 0 &&
        (Scroll[0]->value() != suit_.red || Scroll[1]->value() != suit_.green || Scroll[2]->value() != suit_.blue))
        dropped = QStringLiteral("%1 colour %2 was not set: the bars' red %3, green %4, blue %5 were dropped")
                      .arg(combo1_->itemText(shownSuit_), combo2_->itemText(shownIndex_))
                      .arg(Scroll[0]->value())
                      .arg(Scroll[1]->value())
                      .arg(Scroll[2]->value());
    // The index comes from the entry's text; with no entry chosen, that text is empty.
    const SuitSelection sel = SelectSuitColour(suit_, combo1_->currentText().toStdString(),
                                               SuitColourIndexOfText(combo2_->currentText().toStdString()));
    if (!sel.Chosen()) {  // an index before any suit: nothing to read yet
        suit_ = sel;
        shownIndex_ = combo2_->currentIndex();
        return;
    }
    int word = 0;
    try {
        word = ReadSuitColour(m_.Image, sel);
    } catch (const ImageError& e) {
        // Keep the lists on the colour the bars still show.
        const QSignalBlocker b1(combo1_), b2(combo2_);
        combo1_->setCurrentIndex(shownSuit_);
        combo2_->setCurrentIndex(shownIndex_);
        ShowImageError(this, e);
        return;
    }
    // The selection and the entries shown change only once a read succeeds.
    suit_ = sel;
    shownSuit_ = combo1_->currentIndex();
    shownIndex_ = combo2_->currentIndex();
    const ColourChannels ch = SplitColourWord(word);
    suit_.red = ch.red;
    suit_.green = ch.green;
    suit_.blue = ch.blue;
    // Each setValue that changes a bar fires ScrollChanged, which updates that bar's label and
    // recolours the page from partly updated bars. The SetPageColour after them sets the final
    // colour.
    Scroll[0]->setValue(ch.red);
    Scroll[1]->setValue(ch.green);
    Scroll[2]->setValue(ch.blue);
    SetPageColour(ChannelsToColour(ch));
    // The note goes out only after the new colour is shown and read.
    if (!dropped.isEmpty()) StatusLine::Post(this, dropped);
}

void PalettePage::ScrollChanged(int n) {
    // The page colour always takes all three bars, but only bar n's label changes, because each
    // bar's own signal updates its own label.
    SetPageColour(ChannelsToColour({Scroll[0]->value(), Scroll[1]->value(), Scroll[2]->value()}));
    Label1[static_cast<std::size_t>(n)]->setText(
        QString::fromStdString(DecimalText(Scroll[static_cast<std::size_t>(n)]->value())));
}

void PalettePage::SetColorClicked() {
    if (!suit_.Chosen()) {
        ShowMessage(this, QStringLiteral("Choose a suit before setting a colour."));
        return;
    }
    // The word comes from pageColour_, the colour last shown, and suit_'s channels are reset from
    // it. That way a later ColourChosen sees no bar moves left unset.
    const int word = ColourWordOf(pageColour_);
    const ColourChannels ch = SplitColourWord(word);
    suit_.red = ch.red;
    suit_.green = ch.green;
    suit_.blue = ch.blue;
    int copies = 0;
    const std::string suit = combo1_->currentText().toStdString();
    // RunPlan returns false once it has shown the error; then nothing is posted and
    // loadingCopiesWritten_ keeps its old value.
    if (!m_.Runner.RunPlan(this, m_.Image, [&](RomImage& image) {
            // The step is named before the write, so the history records the write under that
            // name.
            image.NameStep(SuitColourStepName(suit, suit_.SuitColourIndex));
            copies = WriteSuitColour(image, suit_, word);
        }))
        return;
    StatusLine::Post(this, QStringLiteral("%1 colour %2 (red %3, green %4, blue %5) written to %6, in %7 of the "
                                          "suit-loading effect's %8 copies")
                               .arg(combo1_->currentText(), combo2_->currentText())
                               .arg(ch.red)
                               .arg(ch.green)
                               .arg(ch.blue)
                               .arg(WindowFileName(this))
                               .arg(copies)
                               .arg(1 + kSuitFurtherCopies));
    loadingCopiesWritten_ = copies;
    const int total = 1 + kSuitFurtherCopies;
    const QString told =
        QStringLiteral("Set Color wrote the colour into %1 of the %2 copies of the suit-loading effect.")
            .arg(copies)
            .arg(total);
    Command3->setToolTip(told);
    // For example, 3 written of 5 says that the other 2 kept their own colours.
    if (copies < total)
        ShowMessage(
            this, told + QStringLiteral(" The other %1 held colours of their own, and keep them.").arg(total - copies));
}

void PalettePage::ImageRewritten() {
    // Undo and redo are the program's own writes: the bars show the colour
    // as the file holds it now.
    if (!suit_.Chosen()) return;
    int word = 0;
    try {
        // Reads with suit_, the selection last read, and not with the lists' current text.
        word = ReadSuitColour(m_.Image, suit_);
    } catch (const ImageError& e) {
        ShowImageError(this, e);
        return;
    }
    const ColourChannels ch = SplitColourWord(word);
    suit_.red = ch.red;
    suit_.green = ch.green;
    suit_.blue = ch.blue;
    for (int c = 0; c < 3; ++c)
        Scroll[static_cast<std::size_t>(c)]->setValue(c == 0 ? ch.red : c == 1 ? ch.green : ch.blue);
    SetPageColour(ChannelsToColour(ch));
}

void PalettePage::PreviewClicked(int index) {
    // An index with no entry, such as one past kSuitColourCount - 1, is ignored.
    const int entry = combo2_->findText(QString::fromStdString(DecimalText(index)));
    if (entry < 0) return;
    // setCurrentIndex with the current entry emits nothing, so the colour is read directly.
    if (entry == combo2_->currentIndex())
        ColourChosen();  // choosing an entry again reads it again
    else
        combo2_->setCurrentIndex(entry);
}

}  // namespace kelt

#pragma once
// A mapper window on a demo image, and the presses a user makes on it.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

#include "TestSupport.hpp"
#include "core/image/ImageChoice.hpp"
#include "mapper/AreaMapBox.hpp"
#include "mapper/MapperWindow.hpp"
#include "core/mapper/RoomHitTest.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace kelt::test {

class MapperFixture {
public:
    // unheadered: the image without its copier header; roomHeaders false:
    // the demo without room headers, whose rooms use their Tags.
    explicit MapperFixture(bool unheadered = false, bool roomHeaders = true) {
        if (!roomHeaders) image.Write(demo::BuildDemoImageWithoutRoomHeaders());
        if (unheadered) StripCopierHeader(image);
        Open();
    }
    ~MapperFixture() { delete form.data(); }

    void Open() {
        InitialiseModule(m);
        m.Image = ImageFile(image.PathStd());
        ChooseImage(m.Image);
        m.ImagePathStem = m.Image.Path().substr(0, m.Image.Path().size() - 4);
        Reopen();
    }
    // Closes the window (it deletes itself) and opens a new one; Module1 stays.
    void Reopen() {
        if (form) {
            form->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        form = new MapperWindow(m);
        form->show();
    }

    template <typename W = QWidget>
    W* Find(const QString& name) const {
        auto* w = form->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    AreaMapBox* Map(int area) const { return Find<AreaMapBox>(QStringLiteral("EnemyMapper_%1").arg(area)); }
    QLineEdit* Box(const char* column, int row) const {
        return Find<QLineEdit>(QStringLiteral("%1_%2").arg(QLatin1String(column)).arg(row));
    }

    // A press at a twips position of an area's map (on the pixel holding it).
    void PressMap(int area, double x, double y, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(Map(area), button, {}, QPoint(Px(x), Px(y)));
    }
    // A press on a pixel of the map that selects the room.
    void PressRoom(int area, int room) const {
        const QPoint at = PixelSelecting(area, room);
        QTest::mouseClick(Map(area), Qt::LeftButton, {}, at);
    }
    static QPoint PixelSelecting(int area, int room) {
        const RoomShape& s = RoomShapeTable(area)[static_cast<std::size_t>(room)];
        for (int py = Px(s.top); py <= Px(s.top + s.height); ++py)
            for (int px = Px(s.left); px <= Px(s.left + s.width); ++px)
                if (FindRoomAt(area, static_cast<float>(Twips(px)), static_cast<float>(Twips(py))) == room)
                    return {px, py};
        ADD_FAILURE() << "no pixel selects area " << area << " room " << room;
        return {};
    }
    void PlaceEnemies() const { QTest::mouseClick(Find<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton); }
    // What a user does to replace a box's text: click, go to the end, erase, type.
    void Retype(QLineEdit* box, const QString& text) const {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_End);
        for (int i = 0; i < 8; ++i) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    QString IdBox() const { return Find<QLabel>(QStringLiteral("IDbox"))->text(); }

    TempImage image;
    Module1 m;
    QPointer<MapperWindow> form;
};

inline QColor BoxColour(const QLineEdit* box) { return box->palette().color(QPalette::Base); }

}  // namespace kelt::test

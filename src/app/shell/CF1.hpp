#pragma once
// The image dialog "Open": a folder tree and the *.SMC files of one folder.
#include <QWidget>

namespace kelt {

struct Module1;

class CF1 : public QWidget {
    Q_OBJECT
public:
    CF1(Module1& m, QWidget* parent = nullptr);

signals:
    // The dialog has unloaded, by a chosen file or by its close box.
    void unloaded();

private:
    Module1& m_;
};

}  // namespace kelt

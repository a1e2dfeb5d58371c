#pragma once

#include <QDialog>

namespace pagewarden {

// The observer's About box: product name, picture, version and OK.
class TAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);

public Q_SLOTS:
    void Button1Click();
};

} // namespace pagewarden

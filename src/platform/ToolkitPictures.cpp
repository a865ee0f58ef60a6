#include "platform/ToolkitPictures.h"

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>

QIcon toolkitPicture(const QString &image, QStyle::StandardPixmap fallback, const QStyle *style)
{
    const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png");
    QIcon icon;
    for (const int side : {16, 32}) {
        // Read as PNG by name: a picture of no given format makes the reader load every image
        // plug-in to ask it.
        const QImage picture(path.arg(image).arg(side), "PNG");
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon.isNull() ? style->standardIcon(fallback) : icon;
}

namespace {
// The application's style in everything, but for the clear button's picture, which a line
// edit asks of its own style.
class ClearButtonStyle final : public QProxyStyle
{
public:
    explicit ClearButtonStyle(QObject *owner) { setParent(owner); }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_LineEditClearButton)
            return toolkitPicture(QStringLiteral("cleartext"), which, baseStyle());
        return QProxyStyle::standardIcon(which, option, widget);
    }
};
} // namespace

void enableClearButton(QLineEdit &edit)
{
    edit.setStyle(new ClearButtonStyle(&edit));
    edit.setClearButtonEnabled(true);
}

#include "FieldLabel.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QList>

#include <tuple>

namespace {

// The height a label asks for when its text is one line. It is that of the
// font's line, the same for every caption in fonts of the same measures (the
// captions' letters are all in the font itself), so it is asked of a label once
// for each such font instead of laying out every caption's text again.
int OneLineLabelHeight(QLabel* label)
{
    using Measures = std::tuple<qreal, qreal, qreal>;
    struct Known {
        Measures measures;
        int height;
    };
    static QList<Known> known;
    label->ensurePolished();  // as asking for its size would
    const QFontMetricsF metrics(label->font());
    const Measures measures{metrics.ascent(), metrics.descent(), metrics.leading()};
    for (const Known& k : std::as_const(known)) {
        if (k.measures == measures)
            return k.height;
    }
    const int height = label->sizeHint().height();
    known.append({measures, height});
    return height;
}

}  // namespace

QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top, int width, QWidget* control)
{
    auto* label = new QLabel(text, parent);
    const bool oneLine = !text.contains(QLatin1Char('\n'));
    label->setGeometry(left, top, width, oneLine ? OneLineLabelHeight(label) : label->sizeHint().height());
    if (control) {
        label->setBuddy(control);
        NameForAccess(control, text);
    }
    return label;
}

void NameForAccess(QWidget* control, const QString& name)
{
    control->setAccessibleName(name);
}

#pragma once

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

// The start splash (Form_Start) and the closing splash (Form_Stoppen): twins on black
// with the announcement, the logo and two boxing gloves.
class Form_Splash : public Form {
    Q_OBJECT
public:
    enum class Which { Start, Stoppen };
    explicit Form_Splash(Which which);

    VbImage* announcement() const { return m_announcement; }
    VbImage* logo() const { return m_logo; }

    static constexpr QSize kDesign{1268, 747};

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    VbPicture* m_area;
    Which m_which;
    VbImage* m_announcement;
    VbImage* m_logo;
    VbImage* m_glove0;
    VbImage* m_glove1;
};

void registerFrameForms();

#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class VbPicture;

// A screen of the program ("form"). Full screens are pages of the one stage window;
// the start-up dialog is a small window of its own; a game's settings panel is a
// narrow borderless overlay of the stage.
//
// A form is created the first time anything touches it (Forms::touch) and its load runs
// then, once; loads may nest. It becomes the active form when it is shown; its
// activation runs each time the program's active form changes to it, never when a
// message box closes or the user comes back from another program.
//
// Settings panels (Kind::Panel). Register the panel like any form and touch it from
// the game; in its constructor give it its size (setTwipsSize) and build its controls.
//  - It lies above every page ("topmost"): showing a page never covers a visible panel.
//  - It is not a child of the game page, so disabling the page (DragIt while its panel
//    is out) never disables the panel.
//  - Show() makes it the active form (its Form_Activate runs); Hide() of the active
//    panel hands activation back to the page below, whose Form_Activate runs again.
//  - A press on a visible panel while another form is active activates the panel; a
//    press on an enabled page while the panel is active activates the page.
//  - Left/Top/Width/Height are in twips from the stage's corner (the game window's);
//    slide it with PacedSlide through setLeft.
//  - Tag() is the free text that games and panels hand each other (design "0" or "").
// Activations nest: a page's activation may run a render loop inside which the panel
// is shown and hidden again; each Show/Hide runs the other form's activation at once.
class Form : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Page, Dialog, Panel };

    Form(const QString& name, Kind kind = Kind::Page);
    ~Form() override;

    Kind kind() const { return m_kind; }
    bool isLoaded() const { return m_loaded; }

    void Show();
    void Hide();
    bool Visible() const { return isVisible(); }

    // The form's free text (Tag), empty until set.
    QString Tag() const;
    void setTag(const QString& text);

    // Place and size in twips (15 to the pixel). Left and Top keep the exact value set,
    // so a slide of 1 twip a step ends where it was told even though the window moves
    // only every 15 twips.
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    void setLeft(double twips);
    void setTop(double twips);
    int Width() const;
    int Height() const;
    void setTwipsSize(int width, int height);

    // The 1280 x 720 area of a full screen, centred in the window by the resize.
    VbPicture* Picture_Main_Holder() const { return m_holder; }

    // Runs the load once (the registry calls it right after creating the form).
    void runLoad();
    void runActivate() { Form_Activate(); }
    void runUnload() { Form_Unload(); }

    // The area's place for a window of the given size: (size - 1280 x 720) / 2,
    // negative when the window is smaller.
    static QPoint centredHolderPos(const QSize& window);

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Default: centres Picture_Main_Holder.
    virtual void Form_Resize();
    // The window is closed from outside (its close button, the system).
    virtual void Form_Unload() {}

    // Creates Picture_Main_Holder with its back colour.
    VbPicture* createHolder(quint32 backColor);

    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Kind m_kind;
    double m_left = 0;
    double m_top = 0;
    bool m_loaded = false;
    bool m_loading = false;
    VbPicture* m_holder = nullptr;
};

// Every form of the program, created on first touch.
class Forms {
public:
    using Factory = std::function<Form*()>;

    static void registerForm(const QString& name, Factory factory);
    static bool isRegistered(const QString& name);
    // The form, created and loaded when this is its first touch; nullptr when unknown.
    static Form* touch(const QString& name);
    template <typename T> static T* touch(const QString& name) { return static_cast<T*>(touch(name)); }
    // The form if it exists already (does not create it).
    static Form* existing(const QString& name);

    static Form* active();
    // Makes f the program's active form; runs its activation when it changed.
    static void makeActive(Form* f);
    // The form on top of the others that are visible (the dialog before the pages);
    // settings panels do not count: hiding a page never hands activation to a panel.
    static Form* topmostVisible();

    // Tests: destroys every form and forgets the active one; factories stay.
    static void destroyAll();
    static void forgetFactories();

private:
    friend class Form;
    static void loadStarted();
    static void loadFinished();
};

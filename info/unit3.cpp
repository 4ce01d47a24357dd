#include "unit3.h"

#include "platform/button.h"
#include "platform/layoutloader.h"

TForm3 *Form3 = nullptr;

namespace {

using namespace layout;

constexpr Control controls[] = {
    {.name = "Button1", .kind = "button", .geometry = {80, 240, 57, 25}, .text = u"ОК", .tabOrder = 0, .on = Event{"click", "Button1Click"}},
};

constexpr FormLayout form3Layout{.caption = u"Маятница", .geometry = {192, 107, 226, 300}, .controls = controls};

} // namespace

TForm3::TForm3()
{
    LayoutLoader::apply(*this, form3Layout, {{"Button1", Button1}}, {{"Button1Click", &TForm3::Button1Click}});
}

void TForm3::Button1Click()
{
    close();
}

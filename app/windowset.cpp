#include "windowset.h"

#include "info/unit2.h"
#include "info/unit3.h"
#include "platform/application.h"
#include "trainer/unit1.h"

void createWindowSet(Application &application)
{
    application.createForm(Form1);
    application.createForm(Form2);
    application.createForm(Form3);
}

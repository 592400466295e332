// (tests of kavor-resumen come with the model tests)
